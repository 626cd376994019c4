// Arbitrary bytes as the plain text of a captain file, over a small skill catalogue. The
// registry is emptied after each input, as nothing else would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzQuiet.h"
#include "Model/CaptainLoader.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/MainInterfaceManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    const char skills[] =
        "<skills>"
        "<skill type='attack' id='1' levels='2'><level id='1'/><level id='2'/></skill>"
        "<skill type='heal' id='5' levels='2'><level id='1'/><level id='2'/></skill>"
        "</skills>";
    CaptainSkillsLoader loader;
    if (!loader.parseFromXml(skills, std::strlen(skills))) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CaptainLoader loader;
    loader.parseFromXml(1, reinterpret_cast<const char*>(data), size);
    gMainInterfaceManager.removeAllCaptain();
    return 0;
}
