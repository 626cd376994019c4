/*
 * Checks the split functions for ints, floats and strings. The type of the delimiter decides how
 * they split: a char ends a field each time it occurs, so empty fields count, while a string is a
 * set of characters whose runs count as one break. Results go to an array with room for n values
 * or are appended to a vector, and a field that is no number reads as 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// Fixed-room splits: the return value and every slot, so writes past the count show.
TEST(StringSplitTest, FixedRoomFormsStoreAtMostN) {
    // A value no case stores, so a slot that still holds it was not written.
    const int kGuard = -999;
    const struct {
        const char* text;
        bool oneChar;   // ',' as a char, else the set ","
        unsigned n;
        unsigned stored;
        Ints slots;     // four slots, prefilled with the guard
    } cases[] = {
        {"3,,5", true, 3, 3, {3, 0, 5, kGuard}},
        {"3,,5", false, 3, 2, {3, 5, kGuard, kGuard}},
        {"1,2,3,4", true, 2, 2, {1, 2, kGuard, kGuard}},
        {"1,2,3,4", false, 2, 2, {1, 2, kGuard, kGuard}},
        {"1,2,", true, 4, 3, {1, 2, 0, kGuard}},
        {",5", true, 4, 2, {0, 5, kGuard, kGuard}},
        {"", true, 4, 1, {0, kGuard, kGuard, kGuard}},
        {"", false, 4, 0, {kGuard, kGuard, kGuard, kGuard}},
        {" 12abc,-7,x", true, 4, 3, {12, -7, 0, kGuard}},
        {"1,2", true, 0, 0, {kGuard, kGuard, kGuard, kGuard}},
    };
    // "3,,5" gives 3, 0, 5 split by the char and 3, 5 by the set. Fields past n are dropped:
    // "1,2,3,4" with n 2 stores 1 and 2. " 12abc" reads as 12, with the leading space and the
    // trailing letters ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.oneChar ? " char" : " set") + " n=" + std::to_string(c.n));
        Ints slots(4, kGuard);
        unsigned stored = c.oneChar ? stringSplitIntV(c.text, ',', slots.data(), c.n)
                                    : stringSplitIntV(c.text, ",", slots.data(), c.n);
        EXPECT_EQ(c.stored, stored);
        EXPECT_EQ(c.slots, slots);
    }
}

TEST(StringSplitTest, FloatsAreReadWithTheDecimalConversion) {
    float values[4] = {0, 0, 0, 0};
    // The comma and the space are both delimiters, so ", " and ",," are one break each.
    EXPECT_EQ(3u, stringSplitFloatV("1.5, -2.25,,3e2", ", ", values, 4));
    EXPECT_FLOAT_EQ(1.5f, values[0]);
    EXPECT_FLOAT_EQ(-2.25f, values[1]);
    EXPECT_FLOAT_EQ(300.0f, values[2]);

    std::vector<float> list;
    unsigned count = 99;
    stringSplitFloatV("0.5,,x", ',', list, &count);
    EXPECT_EQ(3u, count);
    EXPECT_EQ(std::vector<float>({0.5f, 0.0f, 0.0f}), list);
}

TEST(StringSplitTest, GrowingFormsAppendAndCountWhatTheyAppended) {
    Ints values = {42};
    unsigned count = 99;
    stringSplitIntV("1;;2", ";", values, &count);
    // The count covers this call only and replaces what was there: 2, although the vector now
    // holds 3.
    EXPECT_EQ(2u, count);
    EXPECT_EQ(Ints({42, 1, 2}), values);

    stringSplitIntV("1;;2", ';', values, &count);
    EXPECT_EQ(3u, count);
    EXPECT_EQ(Ints({42, 1, 2, 1, 0, 2}), values);

    values.clear();
    stringSplitIntV("", ",", values, &count);
    EXPECT_EQ(0u, count);
    EXPECT_TRUE(values.empty());
}

TEST(StringSplitTest, StringsKeepEmptyFieldsOnlyWithOneDelimiter) {
    const struct {
        const char* text;
        bool oneChar;
        const char* delimiters;
        Strings fields;
    } cases[] = {
        {"a,,b", true, ",", {"a", "", "b"}},
        {"a,,b", false, ",", {"a", "b"}},
        {",a,", true, ",", {"", "a", ""}},
        {"", true, ",", {""}},
        {"", false, ",", {}},
        {"a;b, c&&d", false, ";, &", {"a", "b", "c", "d"}},
        {"500&&600", false, "&&", {"500", "600"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Strings fields;
        // The char form takes just the first character of the row's delimiters.
        if (c.oneChar) stringSplit(c.text, c.delimiters[0], fields);
        else stringSplit(c.text, c.delimiters, fields);
        EXPECT_EQ(c.fields, fields);
    }
}

TEST(StringSplitTest, NullTextIsRefusedWithTheAssertionLines) {
    eng::LogCapture log;
    int values[2];
    EXPECT_EQ(0u, stringSplitIntV(nullptr, ',', values, 2));
    Strings fields;
    stringSplit(nullptr, ",", fields);
    EXPECT_TRUE(fields.empty());
    // Two refused calls, one per form, leave four lines in all.
    ASSERT_EQ(4u, log.lines().size());
    EXPECT_EQ("Assert failed: stringSplit of a null text", log.lines()[0]);
}

} // namespace
