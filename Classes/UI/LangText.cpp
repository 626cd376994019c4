/*
 * Looks the key up in gLanguage and resolves the escapes into a new string.
 */
#include "UI/LangText.h"

#include "Language/Language.h"
#include "Utils/ConvertEscape.h"

std::string langText(const char* key) {
    const char* text = gLanguage.getString(key);
    std::string out;
    convertEscape(text, static_cast<unsigned>(std::char_traits<char>::length(text)), out);
    return out;
}
