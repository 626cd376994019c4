// Arbitrary bytes as the plain text of the galaxy file, read whole and for one galaxy,
// then asked the questions the galaxy map asks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzQuiet.h"
#include "Model/GalaxyManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    unsigned length = static_cast<unsigned>(size);

    GalaxyManager all;
    if (all.parseFromXml(text, length, GalaxyManager::kAllGalaxies)) {
        all.countGalaxy();
        std::vector<GalaxyData*> sorted;
        all.getSortedNormGalaxy(sorted);
        int last = all.getFiniteGalaxyCount();
        for (int g = 1; g <= last; ++g) {
            all.nextFiniteGalaxy(g);
            all.getFiniteStagesUpto(g, 1);
            all.isLastStage(g, 1);
        }
        all.findGalaxyData(100);
        all.getGalaxy(1);
    }

    GalaxyManager one;
    one.parseFromXml(text, length, 1);
    return 0;
}
