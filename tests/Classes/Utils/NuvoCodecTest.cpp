/*
 * Tests a codec with the Base64 layout, three bytes to four symbols, whose default alphabet orders
 * the 64 standard characters differently. Known texts over the standard alphabet pin down the bit
 * layout, round trips cover the default one, and further cases show where decoding stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Utils/NuvoCodec.h"

namespace {

const char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::vector<unsigned char> bytesOf(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// The length comes from the string, not from a terminator, so zero bytes are encoded too.
std::string encode(const std::string& s, const char* alphabet = nuvoAlphabet()) {
    return nuvoSaveData(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()), alphabet);
}

TEST(NuvoCodecTest, AlphabetHoldsEachSymbolOnce) {
    std::string own = nuvoAlphabet();
    std::string standard = kStandard;
    ASSERT_EQ(64u, own.size());
    EXPECT_NE(standard, own);
    // Once sorted, both must be equal, so no character is missing, repeated or foreign.
    std::sort(own.begin(), own.end());
    std::sort(standard.begin(), standard.end());
    EXPECT_EQ(standard, own);
}

// Over the standard alphabet the layout must give the well-known texts.
TEST(NuvoCodecTest, BlockLayoutMatchesTheStandardVectors) {
    const struct {
        const char* plain;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(c.text, encode(c.plain, kStandard));
        EXPECT_EQ(bytesOf(c.plain), nuvoLoadData(c.text, kStandard));
    }
}

TEST(NuvoCodecTest, PaddingFollowsTheLeftOverBytes) {
    for (size_t length = 1; length <= 3; ++length) {
        SCOPED_TRACE(length);
        // The explicit length 3 keeps the final zero byte, at which a plain literal would end.
        std::string plain = std::string("\x01\xfe\x00", 3).substr(0, length);
        std::string text = encode(plain);
        ASSERT_EQ(4u, text.size());
        // For one byte the last symbol is at index 1, so 4 - 1 - 1 = 2 padding signs.
        size_t padding = text.size() - text.find_last_not_of('=') - 1;
        EXPECT_EQ(3 - length, padding);
        EXPECT_EQ(bytesOf(plain), nuvoLoadData(text.c_str()));
    }
}

TEST(NuvoCodecTest, EveryLengthRoundTrips) {
    std::string plain;
    for (int length = 0; length <= 64; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(bytesOf(plain), nuvoLoadData(encode(plain).c_str()));
        plain += static_cast<char>((length * 89 + 255) & 0xff);   // 0 and 255 both occur
    }
}

TEST(NuvoCodecTest, DecodingStopsAtPaddingOrAForeignCharacter) {
    // A symbol carries six bits, so a lone one cannot fill a byte, while the two in "Yg" hold one
    // byte.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"Zg==Zm9v", "f"},
        {"Zm9v Zm9v", "foo"},
        {"Zm9v\nZm9v", "foo"},
        {"Zm9vZ", "foo"},     // a lone symbol at the end gives nothing
        {"Zm9vYg", "foob"},   // padding is not required
        {"=Zm9v", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bytesOf(c.plain), nuvoLoadData(c.text, kStandard));
    }
    EXPECT_TRUE(nuvoLoadData(nullptr).empty());
}

} // namespace
