// Arbitrary bytes as the plain text of the weapon file, read whole and through a filter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    {
        WeaponLoader loader;
        WeaponLoader::TypeList all;
        loader.parseFromXml(all, text, size);
    }
    {
        static const std::vector<std::string> filter = {"b1", "bullet01", "gather01"};
        WeaponLoader loader;
        WeaponLoader::TypeList some;
        loader.parseFromXml(some, text, size, &filter);
    }
    return 0;
}
