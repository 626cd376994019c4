/*
 * Copies the text from left to right and replaces the integer conversions it can fill. snprintf
 * never sees the text itself, only a specification rebuilt from characters already checked.
 */
#include "Utils/FormatInts.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Widths beyond this are no layout a screen could show.
constexpr int kMaxWidth = 64;

} // namespace

std::string formatInts(const std::string& text, std::initializer_list<int> numbers) {
    const std::vector<int> values(numbers);
    size_t next = 0;
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' that ends the text has nothing to convert and is copied like any other character.
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%" flags width conversion
        size_t j = i + 1;
        while (j < text.size() && std::strchr("-+ 0", text[j]) && text[j] != '\0') ++j;
        int width = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && width <= kMaxWidth)
            width = width * 10 + (text[j++] - '0');
        const bool integer = j < text.size() && (text[j] == 'd' || text[j] == 'i');
        // Only the '%' is written here; the loop then copies the rest as plain characters, so "%s"
        // comes out unchanged and uses up no number.
        if (!integer || width > kMaxWidth || next == values.size()) {
            out += '%';
            continue;
        }
        // The width is at most 64, so the 80-byte buffer holds the padded number. "%02d" with 5
        // gives "05".
        std::string spec = text.substr(i, j - i) + 'd';
        char buffer[kMaxWidth + 16];
        std::snprintf(buffer, sizeof buffer, spec.c_str(), values[next++]);
        out += buffer;
        i = j;
    }
    return out;
}
