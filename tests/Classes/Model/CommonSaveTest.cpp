/*
 * Checks the small key and value settings of the game, and the language test that picks their
 * starting language. Values go through the shared settings object into a store backed by a file;
 * reopening the store shows whether a value really reached the disk. The language comes from an
 * installed query function or, without one, from the locale variables of the environment. Query
 * and environment belong to the whole process, so the tests put them back when they are done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Model/CommonSave.h"
#include "Model/SystemLanguage.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "ScrambledPackage.h"

namespace {

// Fixed answers to install as the language query, so the reset tests do not depend on the locale
// of the machine.
bool answerChinese() { return true; }
bool answerOther() { return false; }

using Settings = std::vector<std::pair<std::string, int>>;

// Every key with its value after a reset, in the order the reset writes them.
Settings defaults(int lan) {
    // Only the language varies: 1 for Chinese, 0 otherwise. Music and sound start at 1 and the
    // rest at 0. A new setting with a reset value belongs here too, or the reset test will not
    // cover it.
    return {
        {"lan", lan},
        {"music", 1},
        {"sound", 1},
        {"tutorial1", 0},
        {"tutorial2", 0},
        {"tutorial3", 0},
        {"tutorial4", 0},
        {"haveTatter", 0},
        {"unlockGuard", 0},
        {"captain1Skill2Tip", 0},
        {"captain1Skill3Tip", 0},
        {"captain2Skill2Tip", 0},
        {"captain2Skill3Tip", 0},
        {"captain3Skill2Tip", 0},
        {"captain3Skill3Tip", 0},
        {"captain4Skill2Tip", 0},
        {"captain4Skill3Tip", 0},
        {"endlessID", 0},
        {"firstDeal", 0},
        {"appId", 0},
        {"phoneType", 0},
        {"startGame", 0},
        {"thirdPayUpgradeApp", 0},
    };
}

// Uses only the names in the list and ignores its values, so the same list can serve as question
// and expected answer. The result keeps the order of the list, which the vector comparison relies
// on.
Settings read(const Settings& keys) {
    Settings out;
    for (const auto& entry : keys) out.emplace_back(entry.first, gCommonSave.getInt(entry.first.c_str()));
    return out;
}

class CommonSaveTest : public ::testing::Test {
protected:
    ScrambledPackage package{"common-save"};

    // The query is shared by the process. Left installed, it would answer for the later tests that
    // expect the environment to decide.
    void TearDown() override { setSystemLanguageQuery(nullptr); }

    // Reads the settings again from their file, as the next start of the game would.
    void reopen() { eng::SettingsStore::instance().openAt(package.writableDir().string()); }

    // Returns the raw bytes of the settings file, so two snapshots can show that nothing was
    // written in between.
    std::string storeFile() {
        std::ifstream in(eng::SettingsStore::instance().filePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(CommonSaveTest, KeysNeverWrittenReadAsZeroOrEmpty) {
    // The list supplies only the names here. Music reads 0 although a reset would set it to 1:
    // reading does not fill in defaults.
    for (const auto& entry : defaults(0)) EXPECT_EQ(0, gCommonSave.getInt(entry.first.c_str())) << entry.first;
    EXPECT_EQ(0, gCommonSave.getInt("noSuchKey"));
    EXPECT_EQ("", gCommonSave.getString("noSuchKey"));
}

TEST_F(CommonSaveTest, ResetWritesEveryDefaultOverWhatWasThere) {
    for (auto [query, lan] : {std::make_pair(&answerOther, 0), std::make_pair(&answerChinese, 1)}) {
        SCOPED_TRACE(lan);
        // The value 5 differs from each default, so a key that the reset skips shows up as 5. It
        // is written again in each round, so the second cannot pass on the results of the first.
        for (const auto& entry : defaults(0)) ASSERT_TRUE(gCommonSave.setInt(entry.first.c_str(), 5));
        setSystemLanguageQuery(query);
        gCommonSave.resetCommonSave();
        EXPECT_EQ(defaults(lan), read(defaults(lan)));
        // The comparison before this line could be met from memory; the one after it needs the
        // values to be in the file.
        reopen();
        EXPECT_EQ(defaults(lan), read(defaults(lan)));
    }
}

TEST_F(CommonSaveTest, EveryWriteSurvivesAReopenOfTheStore) {
    EXPECT_TRUE(gCommonSave.setInt("tutorial1", 1));
    EXPECT_TRUE(gCommonSave.setInt("endlessID", 104));
    // The second write to the same key replaces 104, and the sign has to survive the file as well.
    EXPECT_TRUE(gCommonSave.setInt("endlessID", -3));
    EXPECT_TRUE(gCommonSave.setString("note", std::string("from a string")));
    EXPECT_TRUE(gCommonSave.setString("other", "from characters"));
    reopen();
    EXPECT_EQ(1, gCommonSave.getInt("tutorial1"));
    EXPECT_EQ(-3, gCommonSave.getInt("endlessID"));
    EXPECT_EQ("from a string", gCommonSave.getString("note"));
    EXPECT_EQ("from characters", gCommonSave.getString("other"));
}

TEST_F(CommonSaveTest, AWriteThatCannotReachTheFileReportsFailure) {
    // A file where the settings folder should be: the store can neither write nor recreate it.
    std::filesystem::remove_all(package.writableDir());
    std::ofstream(package.writableDir()) << "in the way";
    eng::LogCapture log;
    // Setters save at once and return whether that worked, so the failure shows here without a
    // separate flush.
    EXPECT_FALSE(gCommonSave.setInt("music", 0));
    EXPECT_FALSE(gCommonSave.flush());
    EXPECT_TRUE(log.containsSubstring("cannot write"));
}

TEST_F(CommonSaveTest, NullKeysAndTextsAreRefused) {
    eng::LogCapture log;
    EXPECT_EQ(0, gCommonSave.getInt(nullptr));
    EXPECT_FALSE(gCommonSave.setInt(nullptr, 1));
    EXPECT_EQ("", gCommonSave.getString(nullptr));
    EXPECT_FALSE(gCommonSave.setString(nullptr, std::string("x")));
    // The cast selects the overload taking characters, so that a null text is tested as well as a
    // null key.
    EXPECT_FALSE(gCommonSave.setString("text", static_cast<const char*>(nullptr)));
    // A refused text must not leave an empty entry under its key.
    EXPECT_FALSE(eng::SettingsStore::instance().has("text"));
    // Five calls are refused above, which makes ten lines.
    EXPECT_EQ(10u, log.lines().size());   // two lines per refusal
}

TEST_F(CommonSaveTest, SkillTipsExistForCaptainsOneToFourAndSkillsTwoAndThree) {
    for (int captain = 1; captain <= 4; ++captain)
        for (int skill = 2; skill <= 3; ++skill) {
            std::string key = "captain" + std::to_string(captain) + "Skill" + std::to_string(skill) + "Tip";
            // Checked before the comparison below, because comparing a std::string with a null
            // character pointer is undefined.
            ASSERT_NE(nullptr, CommonSave::skillTipKey(captain, skill));
            EXPECT_EQ(key, CommonSave::skillTipKey(captain, skill));
            EXPECT_TRUE(gCommonSave.setSkillTip(captain, skill, 1));
            EXPECT_EQ(1, gCommonSave.getInt(key.c_str()));
            EXPECT_EQ(1, gCommonSave.getSkillTip(captain, skill));
        }

    std::string before = storeFile();
    // The pairs step just outside the limits on both sides: captain 0 and 5, skill 1 and 4. They
    // get no key, the write is refused and the read gives 0.
    const std::pair<int, int> outside[] = {{0, 2}, {5, 2}, {1, 1}, {1, 4}, {-1, 3}, {2, 0}};
    for (auto [captain, skill] : outside) {
        SCOPED_TRACE(std::to_string(captain) + "," + std::to_string(skill));
        EXPECT_EQ(nullptr, CommonSave::skillTipKey(captain, skill));
        EXPECT_FALSE(gCommonSave.setSkillTip(captain, skill, 1));
        EXPECT_EQ(0, gCommonSave.getSkillTip(captain, skill));
    }
    EXPECT_EQ(before, storeFile());
}

TEST_F(CommonSaveTest, PaymentTypeStoresTheHostValuesAndMarksTheStart) {
    EXPECT_TRUE(gCommonSave.setPaymentType(7, 2));
    reopen();
    // Besides the two values passed in, the call sets startGame and thirdPayUpgradeApp to 1. The
    // zeros in the list given to read are placeholders that it ignores.
    EXPECT_EQ(Settings({{"appId", 7}, {"phoneType", 2}, {"startGame", 1}, {"thirdPayUpgradeApp", 1}}),
              read({{"appId", 0}, {"phoneType", 0}, {"startGame", 0}, {"thirdPayUpgradeApp", 0}}));
}

TEST(SystemLanguageTest, LocaleNamesThatMeanChinese) {
    // The name must begin with "zh" in either case, followed by its end or by a separator such as
    // "_", "-" or "@". So "zha" fails because the language part goes on, and "fr_zh" because only
    // the beginning counts.
    const std::pair<const char*, bool> cases[] = {
        {"zh", true},        {"zh_CN.UTF-8", true}, {"zh_TW", true}, {"zh-Hant", true}, {"ZH_cn", true},
        {"zh@stroke", true}, {"en_US.UTF-8", false}, {"C", false},   {"POSIX", false},  {"", false},
        {"z", false},        {"zha", false},        {"fr_zh", false}, {nullptr, false},
    };
    for (auto [locale, chinese] : cases) EXPECT_EQ(chinese, localeIsChinese(locale)) << (locale ? locale : "null");
}

// The locale is read from the environment in the C library's order of precedence.
TEST(SystemLanguageTest, FirstSetLocaleVariableDecides) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // An optional keeps a variable that was not set apart from one set to an empty text, so each
    // can be restored exactly.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;

    // An empty variable counts as not set: with LC_ALL empty, LC_MESSAGES decides. One that has a
    // value ends the search even when it is not Chinese, so en_US in LC_ALL hides zh_CN in LANG.
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        bool chinese;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", true},
        {nullptr, nullptr, "en_GB.UTF-8", false},
        {"en_US", nullptr, "zh_CN", false},
        {"zh_TW", nullptr, "en_US", true},
        {"", "zh_CN", "en_US", true},
        {nullptr, "en_US", "zh_CN", false},
        {nullptr, nullptr, nullptr, false},
    };
    // All three variables are set or removed for each row; otherwise values from the machine or
    // the previous row would leak in.
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        // A failed EXPECT lets the loop go on, so the restoring code below is still reached.
        EXPECT_EQ(c.chinese, systemLanguageIsChinese())
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
    }

    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

} // namespace
