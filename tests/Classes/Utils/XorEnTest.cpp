/*
 * Checks XOR scrambling with a repeating key, both in place and into a separate buffer, and the
 * rules for the key itself. The key lives in the shared test data loader, where xorEn finds it, so
 * the fixture sets a known one and puts the old one back. The last two tests use a loader of their
 * own and leave the shared key alone.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Model/DataLoader.h"
#include "Utils/XorEn.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

const char kTestKey[] = "T3st-Key#12z";

class XorEnTest : public ::testing::Test {
protected:
    std::string savedKey;
    void SetUp() override {
        // A copy in a string, since the next call overwrites the loader's key.
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kTestKey);
    }
    void TearDown() override { testDataLoader().setScrambleKey(savedKey.c_str()); }
};

TEST_F(XorEnTest, ScramblingTwiceRestoresEveryByte) {
    std::vector<char> original;
    // 37 is odd, so the first 256 steps pass through all 256 byte values once.
    for (int i = 0; i < 300; ++i) original.push_back(static_cast<char>((i * 37) & 0xff));   // zeros included
    std::vector<char> buffer = original;
    ASSERT_TRUE(xorEn(buffer.data(), static_cast<unsigned>(buffer.size())));
    EXPECT_NE(original, buffer);
    ASSERT_TRUE(xorEn(buffer.data(), static_cast<unsigned>(buffer.size())));
    EXPECT_EQ(original, buffer);
}

TEST_F(XorEnTest, KeyRepeatsFromItsFirstCharacter) {
    for (const char* key : {kTestKey, "abc"}) {
        SCOPED_TRACE(key);
        testDataLoader().setScrambleKey(key);
        size_t keyLength = std::strlen(key);
        // XOR with zero yields the key byte itself, so the buffer shows the key stream. 25 bytes
        // are two rounds of the twelve-character key plus one, or eight rounds of "abc" plus one.
        std::vector<char> zeros(25, '\0');
        ASSERT_TRUE(xorEn(zeros.data(), 25));
        for (size_t i = 0; i < 25; ++i) EXPECT_EQ(key[i % keyLength], zeros[i]) << "byte " << i;
    }
}

TEST_F(XorEnTest, CopyingFormLeavesTheInputAndEndsWithANul) {
    char input[25];
    std::memset(input, 0, sizeof input);
    // One byte more than the input for the closing NUL; the 'x' filling would reveal it if it were
    // not written.
    char output[26];
    std::memset(output, 'x', sizeof output);
    char* out = output;
    ASSERT_TRUE(xorEn(input, 25, &out));
    std::string expected = std::string(kTestKey) + kTestKey + kTestKey[0];
    EXPECT_EQ(expected, std::string(output, 25));
    EXPECT_EQ('\0', output[25]);
    for (char c : input) EXPECT_EQ('\0', c);

    char back[26];
    char* backOut = back;
    ASSERT_TRUE(xorEn(output, 25, &backOut));
    EXPECT_EQ(0, std::memcmp(input, back, 25));
}

TEST_F(XorEnTest, WithoutAKeyNothingIsScrambled) {
    testDataLoader().setScrambleKey("");
    eng::LogCapture log;
    char buffer[] = "plain text";
    EXPECT_FALSE(xorEn(buffer, 10));
    EXPECT_STREQ("plain text", buffer);

    char output[11];
    char* out = output;
    EXPECT_FALSE(xorEn(buffer, 10, &out));
    EXPECT_STREQ("", output);
    // One line from each of the two calls.
    EXPECT_EQ(std::vector<std::string>(2, "xorEn: no scramble key; data left as it is"), log.lines());
}

TEST(DataLoaderKeyTest, InitBuildsTwelvePrintableCharacters) {
    DataLoader loader;
    EXPECT_STREQ("", loader.getScrambleKey());
    ASSERT_TRUE(loader.init());
    const char* key = loader.getScrambleKey();
    ASSERT_EQ(DataLoader::kScrambleKeyLength, std::strlen(key));
    // The cast matters: isprint is undefined for a negative char.
    for (size_t i = 0; i < std::strlen(key); ++i) EXPECT_TRUE(std::isprint(static_cast<unsigned char>(key[i])));
}

TEST(DataLoaderKeyTest, ALongerTestKeyIsCutToTwelveCharacters) {
    DataLoader loader;
    loader.setScrambleKey("0123456789abcdef");
    EXPECT_STREQ("0123456789ab", loader.getScrambleKey());
    loader.setScrambleKey(nullptr);
    EXPECT_STREQ("", loader.getScrambleKey());
}

} // namespace
