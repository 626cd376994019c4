// Arbitrary bytes as the plain text of a map file.

#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "Map/GameMap.h"
#include "Map/MapLoader.h"
#include "engine/app/Director.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    // The loader takes the map's width from the window, as at a battle load.
    eng::Director::instance().setDesignResolution({640, 960}, eng::ResolutionPolicy::ShowAll);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameMap map;
    MapLoader loader;
    loader.parseFromXml(&map, reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    return 0;
}
