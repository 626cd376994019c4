/*
 * Checks the UTF-8 and UTF-16 converters against each other on well-formed text, then each one
 * alone on malformed input, where the damage must turn into U+FFFD.
 */
#include <gtest/gtest.h>

#include "JavaText.h"

using host::jni::utf16FromUtf8;
using host::jni::utf8FromUtf16;

namespace {

TEST(JavaTextTest, WellFormedTextRoundTrips) {
    // The NUL case passes its length, 3, since a bare literal would stop at "a".
    const std::vector<std::pair<std::string, std::u16string>> cases{
        {"", u""},
        {"feename", u"feename"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE8\xB4\xAD\xE4\xB9\xB0", u"\u8D2D\u4E70"},
        {"\xF0\x9F\x9A\x80", u"\U0001F680"},           // a surrogate pair on Java's side
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(utf16FromUtf8(utf8), utf16) << utf8;
        EXPECT_EQ(utf8FromUtf16(utf16), utf8) << utf8;
    }
}

TEST(JavaTextTest, MalformedInputBecomesReplacementCharacters) {
    // Each rejected byte yields its own U+FFFD, so the cut-short E8 B4 gives two, not one. "\x80"
    // is split from "b" because a hex escape would swallow the b as another digit.
    const std::vector<std::pair<std::string, std::u16string>> fromUtf8{
        {"\xFF", u"\uFFFD"},
        {"a\x80" "b", u"a\uFFFDb"},                      // stray continuation byte
        {"\xE8\xB4", u"\uFFFD\uFFFD"},                   // cut short at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                   // overlong '/'
        {"\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},         // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // beyond U+10FFFF
    };
    for (const auto& [utf8, utf16] : fromUtf8) EXPECT_EQ(utf16FromUtf8(utf8), utf16);

    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");            // lone high
    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xDE80), u'x'}), "\xEF\xBF\xBDx");     // lone low
}

} // namespace
