// Language texts filled with numbers: what the caller passes is used, nothing more.
#include <gtest/gtest.h>

#include "Utils/FormatInts.h"

namespace {

// Whatever cannot be filled comes back as written: a conversion with no number left, a type other
// than d or i, an oversized width, or a conversion cut off at the end. A doubled percent sign
// becomes a single one.
TEST(FormatIntsTest, IntegerConversionsTakeTheNumbersInOrderAndNothingElseIsRead) {
    const struct {
        const char* text;
        std::initializer_list<int> numbers;
        const char* out;
    } cases[] = {
        {"%d of %d", {3, 10}, "3 of 10"},
        {"Win within %d:%02d", {9, 5}, "Win within 9:05"},
        {"[%-3d|%3i|%+d]", {7, 8, 9}, "[7  |  8|+9]"},
        {"50%% off, %d left", {4}, "50% off, 4 left"},
        {"%d and %d", {1}, "1 and %d"},
        {"%s and %x", {1, 2}, "%s and %x"},
        {"%999999999d", {1}, "%999999999d"},
        {"100%", {}, "100%"},
        {"%05", {1}, "%05"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatInts(c.text, c.numbers), c.out) << c.text;
}

} // namespace
