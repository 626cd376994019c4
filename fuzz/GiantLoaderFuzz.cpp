// Arbitrary bytes as the plain text of a giant file.

#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GiantType type;
    GiantLoader loader;
    loader.setGiantType(&type);
    loader.parseFromXml(reinterpret_cast<const char*>(data), size);
    return 0;
}
