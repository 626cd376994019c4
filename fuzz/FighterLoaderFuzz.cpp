// Arbitrary bytes as the plain text of a fighter file.

#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FighterType type;
    FighterLoader loader;
    loader.setFighterType(&type, 1);
    loader.parseFromXml(reinterpret_cast<const char*>(data), size);
    return 0;
}
