/*
 * These tests run the loader's language and fighter list loading against scrambled files in a
 * temporary package, and also check a few loading calls that do nothing. The results land in
 * globals: texts in gLanguage, fighters in gData and its save database. Because those outlive a
 * test, the fixtures empty them again afterwards. A load is judged by its return value, by what
 * the globals hold afterwards and by the lines it logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/MainInterfaceManager.h"
#include "engine/base/Log.h"
#include "ScrambledPackage.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

class DataLoaderLanguageTest : public ::testing::Test {
protected:
    ScrambledPackage package{"loader-language"};

    void SetUp() override {
        // Texts left by an earlier test would otherwise answer the lookups here.
        gLanguage.purge();
        package.writeScrambled("Lang/lang.en", "who=English\nok=OK\n");
        package.writeScrambled("Lang/lang.zh", "who=Chinese\n");
    }
    void TearDown() override { gLanguage.purge(); }

    // A missing entry becomes "(none)", so a failed load shows up as a plain mismatch instead of a
    // null dereference.
    static std::string who() {
        const LangString* s = gLanguage["who"];
        return s ? s->text() : "(none)";
    }
};

TEST_F(DataLoaderLanguageTest, SettingPicksTheFile) {
    // Of these settings, 1 picks Chinese and the other three, among them the unknown 7 and -1,
    // fall back to English.
    const struct {
        int lan;
        const char* who;
        VDLangCode code;
    } cases[] = {
        {0, "English", kLangEn}, {1, "Chinese", kLangZh}, {7, "English", kLangEn}, {-1, "English", kLangEn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lan);
        // Purging before the load proves that the text comes from this load and not from the
        // previous case.
        gLanguage.purge();
        EXPECT_TRUE(testDataLoader().loadBuiltinLanguage(c.lan));
        EXPECT_EQ(c.who, who());
        EXPECT_EQ(c.code, gLanguage.getLanCode());

        // The second half repeats the case through the stored setting instead of the argument.
        ASSERT_TRUE(gCommonSave.setInt(kSettingLan, c.lan));
        gLanguage.purge();
        EXPECT_TRUE(testDataLoader().loadLanguageOfSetting());
        EXPECT_EQ(c.who, who());
    }
}

TEST_F(DataLoaderLanguageTest, AMissingFileIsReportedAndKeepsTheLoadedTexts) {
    ASSERT_TRUE(testDataLoader().loadBuiltinLanguage(0));
    std::filesystem::remove(package.packageDir() / "Lang/lang.zh");
    eng::LogCapture log;
    EXPECT_FALSE(testDataLoader().loadBuiltinLanguage(1));
    EXPECT_TRUE(log.contains("Lang/lang.zh load FAILSE!"));
    // Text and language code both stay on English, so a failed switch does not leave the two
    // disagreeing.
    EXPECT_EQ("English", who());
    EXPECT_EQ(kLangEn, gLanguage.getLanCode());
}

TEST_F(DataLoaderLanguageTest, FileScrambledWithAnotherKeyDoesNotReadAsTheGameKey) {
    // SetUp has already written the files, so changing the key now affects the reading side alone.
    testDataLoader().setScrambleKey("Another-Key!");
    eng::LogCapture log;
    EXPECT_TRUE(testDataLoader().loadBuiltinLanguage(0));   // unscrambles, into garbage
    EXPECT_EQ(nullptr, gLanguage["who"]);
}

// The list goes through the save database, opened here in the test's writable folder.
class DataLoaderFighterListTest : public ::testing::Test {
protected:
    ScrambledPackage package{"loader-fighters"};

    void SetUp() override {
        eng::LogCapture quiet;
        ASSERT_TRUE(gData.init());
        // The list is saved as it loads, so the database has to be open and its defaults in place
        // before a test starts.
        ASSERT_TRUE(gData.checkAndFixDefaults());
    }
    void TearDown() override {
        gData.close();
        // Closing the save does not stand in for emptying the list, so both are done for the next
        // test.
        gData.clearFighterList();
    }

    static std::vector<std::string> listLines() {
        std::vector<std::string> lines;
        for (int i = 1; i <= gData.getFighterListSize(); ++i) lines.push_back(gData.getFighterInfo(i)->toLine());
        return lines;
    }
    // Saved rows count from 0, and the loop ends at the first row that cannot be read. A gap in
    // the rows would therefore cut this list short.
    static std::vector<std::string> savedLines() {
        std::vector<std::string> lines;
        std::string line;
        for (int i = 0; gData.getFighterUpdateName(i, line); ++i) lines.push_back(line);
        return lines;
    }
};

TEST_F(DataLoaderFighterListTest, GoodLinesLoadInOrderAndBadOnesAreSkipped) {
    // With ",1,1,1" added, this line comes to 126 characters, the length that the log reports
    // below.
    const std::string tooLong(120, 'x');
    package.writeScrambled("Units/player_fighter_list",
                           "gatherer01,1,0,0\n"
                           "attackA21,21,0,0\n"
                           "no fields\n"
                           "attackS41,41,1,3\n"
                           "five,1,2,3,4\n" +
                               tooLong + ",1,1,1\n" +
                               "repair61,61,1,6\n"
                               "../escape,5,1,1\n"
                               "guard81,81,2,2");
    eng::LogCapture log;
    ASSERT_TRUE(testDataLoader().loadFighterList());

    const std::vector<std::string> good = {"gatherer01,1,0,0", "attackA21,21,0,0", "attackS41,41,1,3",
                                           "repair61,61,1,6", "guard81,81,2,2"};
    EXPECT_EQ(good, listLines());
    // The saved rows match the loaded list one for one, so skipped lines leave no holes in the
    // table.
    EXPECT_EQ(good, savedLines());
    EXPECT_EQ(41, gData.getFighterInfo(3)->fighterId);
    EXPECT_EQ(1, gData.getFighterInfo(3)->galaxy);
    EXPECT_EQ(3, gData.getFighterInfo(3)->stage);

    std::vector<std::string> lines = log.lines();
    // The two are "no fields" and "five,1,2,3,4", which has one field too many. The over-long line
    // and the path have messages of their own.
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(), "Assert failed: Famat Error!"));
    // Line numbers in the log count the bad lines too, so they match the lines of the file.
    EXPECT_TRUE(log.containsSubstring("line 6 is 126 characters long"));
    // The message gives the length of the over-long line but must not repeat its text.
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find(tooLong)) << line;
    EXPECT_TRUE(log.containsSubstring("line 8 names no usable fighter file"));
}

TEST_F(DataLoaderFighterListTest, MissingListFileIsReported) {
    eng::LogCapture log;
    EXPECT_FALSE(testDataLoader().loadFighterList());
    EXPECT_TRUE(log.contains("Player fighter list load FAILSE!"));
    EXPECT_EQ(0, gData.getFighterListSize());
}

TEST(DataLoaderUnusedTest, ArticlesFragmentsAndTheDemoLoadNothing) {
    ScrambledPackage package{"loader-unused"};
    // The counts are taken first and compared afterwards, because other tests in the same run may
    // have left entries in these globals.
    const int collections = gMainInterfaceManager.getCollectionGalaxyCount();
    const size_t fighters = gFighterManager.fighterTypeCount();
    eng::LogCapture log;
    // These calls report success although they read nothing, so a caller cannot use the result as
    // proof that data was loaded.
    EXPECT_TRUE(testDataLoader().loadArticles(1));
    EXPECT_TRUE(testDataLoader().loadArticles(-1, true));
    EXPECT_TRUE(testDataLoader().loadFragments());
    testDataLoader().getMiWenDemo();
    EXPECT_TRUE(log.lines().empty()) << "nothing is read, so nothing fails";
    EXPECT_EQ(collections, gMainInterfaceManager.getCollectionGalaxyCount());
    EXPECT_EQ(fighters, gFighterManager.fighterTypeCount());
}

} // namespace
