/*
 * Looks up Roman numerals in a fixed table and checks texts one character at a time, with no
 * conversion, so a passing text may still be too large for an int.
 */
#include "Utils/NumberStrings.h"

const char* num2RomaStr1_10(unsigned n) {
    static const char* const kRoman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    // Checked before the subtraction, since 0 - 1 would wrap to a huge index.
    if (n < 1 || n > 10) return nullptr;
    return kRoman[n - 1];
}

bool isValidIntString(const char* text) {
    if (!text) return false;
    for (const char* c = text; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

bool isValidFloatString(const char* text) {
    if (!text) return false;
    bool seenPoint = false;
    for (const char* c = text; *c; ++c) {
        // A second point falls through to the digit test and fails there, so "1.2.3" is refused
        // while "." alone passes.
        if (*c == '.' && !seenPoint) seenPoint = true;
        else if (*c < '0' || *c > '9') return false;
    }
    return true;
}
