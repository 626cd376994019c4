/*
 * Checks the conversions from comma-separated text to rectangles, points, colours and blend
 * functions. Each wants an exact number of fields and gives a default value, without failing, for
 * any other number.
 */
#include <gtest/gtest.h>

#include "Utils/StringConvert.h"

namespace {

TEST(StringConvertTest, RectNeedsExactlyFourFields) {
    EXPECT_EQ(eng::Rect(0, 0, 100, 50), string2Rect("0,0,100,50"));
    // Fields may be negative or fractional.
    EXPECT_EQ(eng::Rect(-1.5f, 2, 3, 4), string2Rect("-1.5,2,3,4"));
    EXPECT_EQ(eng::Rect(), string2Rect("0,0,100"));
    EXPECT_EQ(eng::Rect(), string2Rect("0,0,100,50,7"));
    EXPECT_EQ(eng::Rect(), string2Rect("0,0,100,50,"));   // a trailing comma is a fifth field
    EXPECT_EQ(eng::Rect(), string2Rect(nullptr));
}

TEST(StringConvertTest, PointNeedsExactlyTwoFields) {
    EXPECT_EQ(eng::Vec2(3, -4), string2CCP("3,-4"));
    EXPECT_EQ(eng::Vec2(), string2CCP("3"));
    EXPECT_EQ(eng::Vec2(), string2CCP("1,2,3"));
}

TEST(StringConvertTest, ColourTakesTheLowEightBitsOfThreeFields) {
    const struct {
        const char* text;
        eng::Color3B colour;
    } cases[] = {
        {"255,128,0", {255, 128, 0}},
        {"256,0,0", {0, 0, 0}},
        {"257,-1,0", {1, 255, 0}},
        {"255,128", {0, 0, 0}},
        {"1,2,3,4", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    // 256 leaves 0 in its low eight bits, 257 leaves 1 and -1 leaves 255. A wrong number of fields
    // gives black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.colour, string2Color3B(c.text));
    }
}

TEST(StringConvertTest, BlendFunctionReadsTheGraphicsLibraryNumbers) {
    using eng::BlendFactor;
    // Returned for a wrong field count and for a number that names no factor.
    const eng::BlendFunc fallback(BlendFactor::One, BlendFactor::OneMinusSrcAlpha);
    // 770 is GL_SRC_ALPHA and 1 is GL_ONE.
    EXPECT_EQ(eng::BlendFunc(BlendFactor::SrcAlpha, BlendFactor::One), string2BlendFunc("770,1"));
    EXPECT_EQ(eng::BlendFunc(BlendFactor::Zero, BlendFactor::OneMinusDstColor), string2BlendFunc("0,775"));
    EXPECT_EQ(fallback, string2BlendFunc("x"));
    EXPECT_EQ(fallback, string2BlendFunc("770"));
    EXPECT_EQ(fallback, string2BlendFunc("770,1,1"));
    EXPECT_EQ(fallback, string2BlendFunc("770,12345"));   // no such factor
}

} // namespace
