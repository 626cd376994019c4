/*
 * Number and list reading for the map parsers, where null text gives 0 or an empty list, so an
 * attribute lookup can be passed in unchecked.
 */
#include "Map/MapText.h"

#include "Model/ClampedAtoi.h"
#include "Utils/StringSplit.h"

namespace maptext {

int readInt(const char* text) { return text && *text ? clampedAtoi(text) : 0; }

int readInt(const std::string& text) { return readInt(text.c_str()); }

std::vector<int> splitInts(const char* text, const char* delimiters) {
    std::vector<std::string> fields;
    if (text) stringSplit(text, delimiters, fields);
    std::vector<int> values;
    values.reserve(fields.size());
    // An empty field becomes 0 instead of being skipped, so later numbers keep their positions.
    for (const std::string& field : fields) values.push_back(readInt(field));
    return values;
}

std::vector<float> splitFloats(const char* text, const char* delimiters) {
    std::vector<float> values;
    if (text) stringSplitFloatV(text, delimiters, values, nullptr);
    return values;
}

std::vector<std::string> splitFields(const char* text, char delimiter) {
    std::vector<std::string> fields;
    if (text && *text) stringSplit(text, delimiter, fields);
    return fields;
}

bool isSafeFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and names
        // with UTF-8 letters would be refused as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

} // namespace maptext
