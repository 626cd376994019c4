/*
 * Checks how Language turns key=value text into entries, looks them up, and maps language codes.
 * The parse tests hand text straight to load and compare the resulting entries, the size, the
 * language code and the captured log lines. The file tests use a fixture that points the shared
 * file system at a temp directory and sets a scramble key on the shared data loader, so load runs
 * from path to entries. Both settings outlive a single test, so the fixture saves them before the
 * change and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Language/Language.h"
#include "Model/DataLoader.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

namespace fs = std::filesystem;

// Shared by SetUp and writeScrambled: the loader must hold the same key that scrambled the file,
// or the text will not come back.
const char kTestKey[] = "Lang#Key-042";

using Texts = std::map<std::string, std::string>;

// Absent keys are left out, while a key with an empty value appears as "", so the two stay
// distinguishable. Entries under keys not asked for go unnoticed, which is why callers also check
// size().
Texts contents(const Language& lang, const std::vector<std::string>& keys) {
    Texts out;
    for (const std::string& key : keys)
        if (const LangString* s = lang[key.c_str()]) out[key] = std::string(s->text(), s->length());
    return out;
}

void load(Language& lang, const std::string& text, VDLangCode code = kLangEn) {
    lang.load(text.data(), static_cast<unsigned>(text.size()), code);
}

TEST(LanguageParseTest, KeyValueLines) {
    const struct {
        const char* name;
        std::string text;
        Texts texts;
        unsigned invalidLines;
    } cases[] = {
        {"no final newline", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}, 0},
        {"empty line", "a=1\n\nb=2\n", {{"a", "1"}, {"b", "2"}}, 0},
        {"equals in the value", "k=v=w", {{"k", "v=w"}}, 0},
        {"empty value", "k=", {{"k", ""}}, 0},
        {"bad lines skipped", "abc\nx=1\n=x\ny=2", {{"x", "1"}, {"y", "2"}}, 2},
        {"last one wins", "k=1\nk=2", {{"k", "2"}}, 0},
        {"carriage return kept", "k=v\r\nj=w", {{"k", "v\r"}, {"j", "w"}}, 0},
        {"no trimming", " k = v ", {{" k ", " v "}}, 0},
        {"only newlines", "\n\n", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Language lang;
        eng::LogCapture log;
        load(lang, c.text);
        // Includes "abc" and "" so that an entry wrongly made from the bad lines "abc" or "=x"
        // would show up in the comparison.
        std::vector<std::string> keys = {"a", "b", "k", "j", "x", "y", "abc", "", " k "};
        EXPECT_EQ(c.texts, contents(lang, keys));
        EXPECT_EQ(c.texts.size(), lang.size());
        EXPECT_EQ(kLangEn, lang.getLanCode());

        std::vector<std::string> lines = log.lines();
        // A failed assert logs two lines, the message and then its location: 2 invalid lines give
        // 4 entries, with messages at 0 and 2. The ASSERT stops the test before the loop could
        // index past the end.
        ASSERT_EQ(2 * c.invalidLines, lines.size());
        for (unsigned i = 0; i < c.invalidLines; ++i) {
            EXPECT_EQ("Assert failed: Invalid Language Line.", lines[2 * i]);
            EXPECT_NE(std::string::npos, lines[2 * i + 1].find("Language.cpp function:load line:"));
        }
    }
}

TEST(LanguageParseTest, EmptyValueHasLengthZero) {
    Language lang;
    load(lang, "k=");
    ASSERT_NE(nullptr, lang["k"]);
    EXPECT_EQ(0u, lang["k"]->length());
    EXPECT_STREQ("", lang["k"]->text());
}

TEST(LanguageParseTest, SetStringReplacesValuesAndRefusesANullKey) {
    Language lang;
    // The lengths decide, not the terminators: 3 characters of each argument give key "key" and
    // value "val".
    lang.setString("key-extra", 3, "value", 3);
    ASSERT_NE(nullptr, lang["key"]);
    EXPECT_STREQ("val", lang["key"]->text());
    const LangString* entry = lang["key"];
    // A null value is stored as an empty text, whatever length comes with it.
    lang.setString("key", 3, nullptr, 9);
    EXPECT_EQ(entry, lang["key"]);   // same entry, new value
    EXPECT_STREQ("", lang["key"]->text());
    EXPECT_EQ(1u, lang.size());

    eng::LogCapture log;
    lang.setString(nullptr, 3, "v", 1);
    EXPECT_EQ(1u, lang.size());
    ASSERT_EQ(2u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[1].find("function:setString"));
}

TEST(LanguageParseTest, AbsentKeysAreNullOrAnEmptyText) {
    Language lang;
    load(lang, "ok=OK");
    EXPECT_EQ(nullptr, lang["nope"]);
    EXPECT_EQ(nullptr, lang[nullptr]);
    // Captured from here on, so the exact comparison below covers getString alone: silent for a
    // present key, one line for an absent one.
    eng::LogCapture log;
    EXPECT_STREQ("OK", lang.getString("ok"));
    EXPECT_STREQ("", lang.getString("nope"));
    EXPECT_EQ(std::vector<std::string>({"Language: no text for key nope"}), log.lines());
    lang.purge();
    EXPECT_EQ(0u, lang.size());
    EXPECT_EQ(nullptr, lang["ok"]);
}

TEST(LanguageParseTest, LoadWithoutALanguageCodeLogsAndGoesOn) {
    Language lang;
    eng::LogCapture log;
    load(lang, "a=1", kLangNone);
    EXPECT_NE(nullptr, lang["a"]);
    ASSERT_EQ(2u, log.lines().size());
    EXPECT_EQ("Assert failed: Language load without a language code", log.lines()[0]);
}

TEST(LanguageCodeTest, NamesAndTheLanSetting) {
    EXPECT_STREQ("en", Language::getLanCodeName(kLangEn));
    EXPECT_STREQ("zh", Language::getLanCodeName(kLangZh));
    EXPECT_STREQ("", Language::getLanCodeName(kLangNone));
    // A code outside the named ones gives an empty name, not null.
    EXPECT_STREQ("", Language::getLanCodeName(static_cast<VDLangCode>(2)));
    EXPECT_EQ(kLangEn, Language::codeFromSetting(0));
    EXPECT_EQ(kLangZh, Language::codeFromSetting(1));
    // Settings other than 0 and 1 fall back to English, negative ones included.
    EXPECT_EQ(kLangEn, Language::codeFromSetting(2));
    EXPECT_EQ(kLangEn, Language::codeFromSetting(-1));
}

// Scrambled language files in a temp package, read through the engine's file access.
class LanguageFileTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> savedPaths;
    std::string savedKey;

    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("language-test-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Lang");
        savedPaths = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({dir.string()});
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kTestKey);
    }
    void TearDown() override {
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        // Comes last because this overload throws on failure; by then the shared settings are
        // already restored.
        fs::remove_all(dir);
    }
    // Written the way the package tool does: every byte xor the repeating key.
    void writeScrambled(const std::string& name, std::string text) {
        // strlen leaves out the terminating zero, so the key repeats every 12 bytes: byte 12 is
        // combined with key[0] again.
        size_t keyLength = std::strlen(kTestKey);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kTestKey[i % keyLength]);
        // Binary mode keeps the scrambled bytes unchanged, and the temporary stream closes at the
        // end of the statement, so the file is complete before a load.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(LanguageFileTest, ScrambledFileLoadsLikeItsPlainText) {
    const std::string text = "ok=OK\nbad line\ntip=Buy %d gems?\\nSure\r\n";
    writeScrambled("Lang/lang.en", text);
    Language fromFile, fromText;
    eng::LogCapture log;
    ASSERT_TRUE(fromFile.load("Lang/lang.en", kLangEn));
    load(fromText, text);
    std::vector<std::string> keys = {"ok", "tip", "bad line"};
    EXPECT_EQ(contents(fromText, keys), contents(fromFile, keys));
    // Fixed expected values, since the comparison above would also pass if both loads were wrong
    // in the same way. The backslash and n stay two characters, and the carriage return stays in
    // the value.
    EXPECT_EQ(Texts({{"ok", "OK"}, {"tip", "Buy %d gems?\\nSure\r"}}), contents(fromFile, keys));
    EXPECT_EQ(kLangEn, fromFile.getLanCode());
}

TEST_F(LanguageFileTest, SwitchingLanguageOverlaysTheLoadedTexts) {
    writeScrambled("Lang/lang.en", "a=A in English\nb=B in English\n");
    writeScrambled("Lang/lang.zh", "a=A in Chinese\nc=C in Chinese\n");
    Language lang;
    ASSERT_TRUE(lang.load("Lang/lang.en", kLangEn));
    // A second load adds to the first: "a" is replaced, "b" survives from English, and the code
    // becomes that of the latest load.
    ASSERT_TRUE(lang.load("Lang/lang.zh", kLangZh));
    EXPECT_EQ(Texts({{"a", "A in Chinese"}, {"b", "B in English"}, {"c", "C in Chinese"}}),
              contents(lang, {"a", "b", "c"}));
    EXPECT_EQ(kLangZh, lang.getLanCode());
}

TEST_F(LanguageFileTest, UnreadableFileChangesNothing) {
    Language lang;
    eng::LogCapture log;
    EXPECT_FALSE(lang.load("Lang/lang.xx", kLangZh));
    EXPECT_EQ(kLangNone, lang.getLanCode());
    EXPECT_FALSE(log.containsSubstring("Assert failed"));

    writeScrambled("Lang/lang.en", "a=1");
    ASSERT_TRUE(lang.load("Lang/lang.en", kLangEn));
    // A failed load after a good one keeps the earlier entry and the earlier code.
    EXPECT_FALSE(lang.load("Lang/lang.zh", kLangZh));
    EXPECT_EQ(kLangEn, lang.getLanCode());
    EXPECT_EQ(1u, lang.size());
}

TEST_F(LanguageFileTest, WithoutAScrambleKeyTheFileIsNotParsed) {
    writeScrambled("Lang/lang.en", "a=1");
    testDataLoader().setScrambleKey("");
    Language lang;
    EXPECT_FALSE(lang.load("Lang/lang.en", kLangEn));
    EXPECT_EQ(0u, lang.size());
    EXPECT_EQ(kLangNone, lang.getLanCode());
}

} // namespace
