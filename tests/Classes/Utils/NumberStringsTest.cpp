/*
 * Checks the Roman numerals for 1 to 10 and the tests for texts made of digits, with or without a
 * decimal point.
 */
#include <gtest/gtest.h>

#include "Utils/NumberStrings.h"

namespace {

TEST(NumberStringsTest, RomanNumeralsCoverOneToTen) {
    // Indexed by the number itself; null at 0 and 11 stands for out of range.
    const char* expected[] = {nullptr, "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", nullptr};
    for (unsigned n = 0; n <= 11; ++n) {
        SCOPED_TRACE(n);
        if (expected[n]) EXPECT_STREQ(expected[n], num2RomaStr1_10(n));
        else EXPECT_EQ(nullptr, num2RomaStr1_10(n));
    }
}

TEST(NumberStringsTest, DigitChecks) {
    // An empty text passes both checks, while null fails both. One point may stand at either end.
    const struct {
        const char* text;
        bool isInt;
        bool isFloat;
    } cases[] = {
        {"", true, true},        {"0123", true, true}, {"-1", false, false}, {"1.5", false, true},
        {".5", false, true},     {"1.", false, true},  {"1.2.3", false, false}, {"1e5", false, false},
        {" 1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.isInt, isValidIntString(c.text));
        EXPECT_EQ(c.isFloat, isValidFloatString(c.text));
    }
    EXPECT_FALSE(isValidIntString(nullptr));
    EXPECT_FALSE(isValidFloatString(nullptr));
}

} // namespace
