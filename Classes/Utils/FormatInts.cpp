#include "Utils/FormatInts.h"

#include <vector>

std::string formatInts(const std::string& text, std::initializer_list<int> numbers) {
    const std::vector<int> values(numbers);
    size_t next = 0;
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[i + 1];
        if (c == '%') {
            out += '%';
            ++i;
        } else if (c == 'd' && next < values.size()) {
            out += std::to_string(values[next++]);
            ++i;
        } else {
            out += '%';
        }
    }
    return out;
}
