// Arbitrary bytes as the plain text of "param.xml". Parameters reads only through the
// file system, so the bytes are scrambled into an in-memory file that it opens by path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "Model/DataLoader.h"
#include "Model/Parameters.h"
#include "Utils/XorEn.h"

namespace {
int gFile = -1;
std::string gPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    gDataLoader = new DataLoader();
    gDataLoader->setScrambleKey("Fuzz&Param=K");
    gFile = memfd_create("param.xml", 0);
    if (gFile < 0) std::abort();
    gPath = "/proc/self/fd/" + std::to_string(gFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> scrambled(data, data + size);
    if (!xorEn(scrambled.data(), static_cast<unsigned>(scrambled.size()))) std::abort();
    if (ftruncate(gFile, 0) != 0) std::abort();
    if (size > 0 && pwrite(gFile, scrambled.data(), size, 0) != static_cast<ssize_t>(size)) std::abort();

    Parameters parameters;
    if (parameters.loadFromFile(gPath.c_str())) {
        parameters.applyConfig();
        for (const auto& entry : parameters.floatTable()) parameters.getFloat(entry.first.c_str());
        for (const auto& entry : parameters.stringTable()) parameters.getString(entry.first.c_str());
    }
    return 0;
}
