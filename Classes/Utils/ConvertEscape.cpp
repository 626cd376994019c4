/*
 * Copies a text character by character, replacing each known backslash pair with the one character
 * it stands for.
 */
#include "Utils/ConvertEscape.h"

namespace {

bool escapedChar(char c, char* out) {
    switch (c) {
    case '"': *out = '"'; return true;
    case '\'': *out = '\''; return true;
    case 'n': *out = '\n'; return true;
    case 'r': *out = '\r'; return true;
    case 't': *out = '\t'; return true;
    case '\\': *out = '\\'; return true;
    default: return false;
    }
}

} // namespace

bool convertEscape(const char* text, unsigned length, std::string& out) {
    // Emptied before the text is read, so the text must not point into out's own buffer.
    out.clear();
    if (!text) return false;
    out.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        char resolved;
        if (text[i] == '\\' && i + 1 < length && escapedChar(text[i + 1], &resolved)) {
            out += resolved;
            // Skips the second half of the pair, so two backslashes followed by n give one
            // backslash and the letter n, not a line break.
            ++i;
        } else {
            out += text[i];
        }
    }
    return true;
}

eng::StringValue* convertEscape(const char* text, unsigned length) {
    std::string out;
    convertEscape(text, length, out);
    return eng::StringValue::create(std::move(out));
}
