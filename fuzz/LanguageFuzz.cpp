// Arbitrary bytes as a plain language file, loaded over a table that already holds texts
// (as a second language is), then looked up.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "Language/Language.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Language language;
    language.load("title=Voidmantle\nok=OK\n", 23, kLangEn);
    language.load(reinterpret_cast<const char*>(data), static_cast<unsigned>(size), kLangZh);
    language.getString("title");
    language.getString("ok");
    // The first line's key, whatever the loader made of it.
    std::string first(reinterpret_cast<const char*>(data), size);
    first = first.substr(0, first.find_first_of("=\r\n"));
    language.getString(first.c_str());
    language.size();
    return 0;
}
