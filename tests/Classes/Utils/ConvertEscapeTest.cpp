#include <gtest/gtest.h>

#include <string>

#include "Utils/ConvertEscape.h"
#include "engine/base/AutoreleasePool.h"

namespace {

TEST(ConvertEscapeTest, ResolvesTheKnownEscapesOverTheGivenLength) {
    const struct {
        std::string text;
        unsigned length;
        std::string result;
    } cases[] = {
        {"\\na\\\\b", 6, "\na\\b"},
        {"\\\"q\\'", 5, "\"q'"},
        {"\\r\\t", 4, "\r\t"},
        {"ab\\", 3, "ab\\"},          // a backslash at the end stays
        {"\\n", 1, "\\"},             // the length ends the text before the n
        {"\\x\\", 3, "\\x\\"},        // an unknown escape is kept as written
        {"\\\\n", 3, "\\n"},          // an escaped backslash does not start another escape
        {"abc", 2, "ab"},
        {std::string("a\0b", 3), 3, std::string("a\0b", 3)},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = "old";
        EXPECT_TRUE(convertEscape(c.text.data(), c.length, out));
        EXPECT_EQ(c.result, out);
        eng::StringValue* value = convertEscape(c.text.data(), c.length);
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.result, value->value);
    }
    eng::AutoreleasePool::instance().drain();
}

TEST(ConvertEscapeTest, NullTextGivesAnEmptyResult) {
    std::string out = "old";
    EXPECT_FALSE(convertEscape(nullptr, 5, out));
    EXPECT_EQ("", out);
    eng::StringValue* value = convertEscape(nullptr, 5);
    ASSERT_NE(nullptr, value);
    EXPECT_EQ("", value->value);
    EXPECT_TRUE(eng::AutoreleasePool::instance().contains(value));
    eng::AutoreleasePool::instance().drain();
}

} // namespace
