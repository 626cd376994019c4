#include "Model/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

namespace {

// The locale's language in the order the C library gives them precedence.
bool localeLanguageIsChinese() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return localeIsChinese(value);
    }
    return false;
}

SystemLanguageQuery gQuery = nullptr;

} // namespace

bool localeIsChinese(const char* locale) {
    if (!locale || std::tolower(static_cast<unsigned char>(locale[0])) != 'z' ||
        std::tolower(static_cast<unsigned char>(locale[1])) != 'h')
        return false;
    // "zh" alone or followed by a territory, codeset or script; a longer code is another language.
    return !std::isalpha(static_cast<unsigned char>(locale[2]));
}

bool systemLanguageIsChinese() { return gQuery ? gQuery() : localeLanguageIsChinese(); }

void setSystemLanguageQuery(SystemLanguageQuery query) { gQuery = query; }
