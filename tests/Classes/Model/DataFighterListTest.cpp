/*
 * These tests follow the player's fighter list from a scrambled package file, through Data's
 * records in memory, to rows in vd_table3, and back from those rows on a later load. Saved rows
 * win over the package file when at least five of them are usable; otherwise the package list
 * replaces them whole. A reform changes a record and its saved row together. The fixture's helpers
 * write either source directly, so a test can set up one without the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Model/Data.h"
#include "SaveTestFixture.h"
#include "engine/base/Log.h"

namespace {

using savetest::SaveDatabaseTest;
using savetest::scrambled;

class FighterListTest : public SaveDatabaseTest {
protected:
    std::string packageFile() const { return dir + "/package/Units/player_fighter_list"; }

    // The file is opened in binary mode so that the scrambled bytes reach the disk unchanged, with
    // no newline translation.
    void writePackageList(const std::string& text) {
        std::filesystem::create_directories(dir + "/package/Units");
        std::ofstream out(packageFile(), std::ios::binary);
        out << scrambled(text);
    }

    // The row number and the text are separate arguments, so a test can plant a text whose own key
    // disagrees with its row.
    void putSavedLine(int row, const std::string& plain) {
        auto raw = this->raw();
        ASSERT_TRUE(raw.execWithBlob("INSERT OR REPLACE INTO vd_table3(vd_id,vd_value) VALUES(" + std::to_string(row) +
                                         ",?);",
                                     scrambled(plain)));
    }

    std::string savedLine(int row) {
        auto raw = this->raw();
        std::string blob = raw.queryBlob("SELECT vd_value FROM vd_table3 WHERE vd_id=" + std::to_string(row) + ";");
        return scrambled(blob);   // scrambling twice gives the plain text back
    }

    // List positions run from 1 to the size, and getFighterInfo gives null outside that range, so
    // the loop bounds are what make the dereference valid.
    static std::vector<std::string> names(Data& data) {
        std::vector<std::string> out;
        for (int i = 1; i <= data.getFighterListSize(); ++i) out.push_back(data.getFighterInfo(i)->name);
        return out;
    }
};

// Six lines, of which "broken" has three fields instead of four, leaving five usable fighters. The
// repair61 line ends in "\r\n" to check that the '\r' is dropped.
const char kPackageList[] =
    "gatherer01,1,0,0\n"
    "attackA21,21,0,0\n"
    "broken,3,1\n"
    "attackS41,41,1,3\n"
    "repair61,61,1,6\r\n"
    "guard81,81,2,2\n";

TEST_F(FighterListTest, PackageListIsReadOnceSavedAndSurvivesAReformWithoutThePackage) {
    writePackageList(kPackageList);
    {
        Data data;
        start(data);
        // Opening the save does not load the list; loadFighterList has to be called for that.
        EXPECT_EQ(0, data.getFighterListSize());
        EXPECT_EQ(nullptr, data.getFighterInfo(1));
        eng::LogCapture log;
        ASSERT_TRUE(data.loadFighterList());
        std::vector<std::string> lines = log.lines();
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Assert failed: Famat Error!"));
        EXPECT_EQ((std::vector<std::string>{"gatherer01", "attackA21", "attackS41", "repair61", "guard81"}),
                  names(data));
        // The broken line takes up no position, so attackS41 is third although it stands fourth in
        // the file.
        FighterInfo* third = data.getFighterInfo(3);
        ASSERT_NE(nullptr, third);
        EXPECT_EQ(41, third->fighterId);
        EXPECT_EQ(1, third->galaxy);
        EXPECT_EQ(3, third->stage);
        EXPECT_EQ(nullptr, data.getFighterInfo(0));
        EXPECT_EQ(nullptr, data.getFighterInfo(6));
        EXPECT_EQ(data.getFighterInfo(5), data.findFighterInfo(81));
        // Saved rows count from 0 while list positions count from 1, so the third fighter is in
        // row 2.
        EXPECT_EQ("2@attackS41,41,1,3", savedLine(2));
        EXPECT_EQ("3@repair61,61,1,6", savedLine(3));   // the line as it stood, less its '\r'
        EXPECT_TRUE(data.checkLoadFighterList());

        log.clear();
        EXPECT_TRUE(data.reloadFighterList("attackS41", "attackS42", 42));
        EXPECT_TRUE(log.contains("setFighterUpdateName success"));
        EXPECT_EQ("attackS42", data.getFighterInfo(3)->name);
        EXPECT_FALSE(data.reloadFighterList("nobody", "x", 1));
    }
    // With the package file gone, the second load can succeed only from the saved rows.
    std::filesystem::remove(packageFile());
    Data data;
    start(data);
    ASSERT_TRUE(data.loadFighterList());
    ASSERT_EQ(5, data.getFighterListSize());
    FighterInfo* third = data.getFighterInfo(3);
    EXPECT_EQ("attackS42", third->name);
    EXPECT_EQ(42, third->fighterId);
    // The reform replaced the name and the id; galaxy and stage keep the values from the package
    // line.
    EXPECT_EQ(1, third->galaxy);
    EXPECT_EQ(3, third->stage);
}

TEST_F(FighterListTest, FewerThanFiveSavedLinesAreReplacedWholeByThePackageList) {
    writePackageList(kPackageList);
    Data data;
    start(data);
    // Four usable lines, one below the number at which a saved list is kept.
    for (int row : {0, 1, 2, 3}) putSavedLine(row, std::to_string(row) + "@old" + std::to_string(row) + ",9,9,9");
    putSavedLine(7, "7@stale,9");   // a wrong field count ends the saved list here
    ASSERT_TRUE(data.loadFighterList());
    EXPECT_EQ("gatherer01", data.getFighterInfo(1)->name);
    auto raw = this->raw();
    // Five rows are the package's five usable lines. The old rows are removed rather than merely
    // overwritten, or row 7 would still be there.
    EXPECT_EQ(5, raw.queryInt("SELECT COUNT(*) FROM vd_table3;"));
    EXPECT_EQ(-1, raw.queryInt("SELECT vd_id FROM vd_table3 WHERE vd_id=7;"));
    EXPECT_EQ("0@gatherer01,1,0,0", savedLine(0));
}

TEST_F(FighterListTest, UnusableLinesAreRejectedWithALogLine) {
    // ",1,0,0" is 6 characters, so the name gets 113 and its full line is 119, the longest
    // accepted. The extra 'x' below makes 120.
    std::string longName(119 - std::string(",1,0,0").size(), 'n');
    std::string tooLong = longName + "x,1,0,0";
    // Seven lines with two bad ones leave five fighters. The last line has no newline and must
    // still be read.
    writePackageList("a1,1,0,0\n" + tooLong + "\n../../secret,2,0,0\n" + longName + ",1,0,0\nb21,21,0,0\n"
                     "c41,41,0,0\nd61,61,0,0");
    Data data;
    start(data);
    eng::LogCapture log;
    ASSERT_TRUE(data.loadFighterList());
    EXPECT_TRUE(log.containsSubstring("line 2 is 120 characters long (at most 119): skipped"));
    EXPECT_TRUE(log.containsSubstring("line 3 names no usable fighter file: skipped"));
    EXPECT_EQ((std::vector<std::string>{"a1", longName, "b21", "c41", "d61"}), names(data));

    // A reform to a name that does not fit changes nothing.
    log.clear();
    // The new line would be 116 + 6 = 122 characters. The check comes before any change, so the
    // record keeps its old name.
    EXPECT_FALSE(data.reloadFighterList("a1", longName + "xyz", 2));
    EXPECT_TRUE(log.containsSubstring("characters long"));
    EXPECT_EQ("a1", data.getFighterInfo(1)->name);
}

TEST_F(FighterListTest, SavedLinesThatDoNotReadAreSkippedAndAReformWritesTheRecordsOwnRow) {
    Data data;
    start(data);
    const char* lines[] = {"a1,1,0,0", "b21,21,0,0", "", "c41,41,1,3", "d61,61,0,0", "e81,81,0,0"};
    // Row 2 gets "2@", a key without a value, which does not decode. The gap makes rows and list
    // positions drift apart.
    for (int row = 0; row < 6; ++row)
        putSavedLine(row, row == 2 ? std::string("2@") : std::to_string(row) + "@" + lines[row]);
    putSavedLine(6, "5@f1,1,0,0");   // claims another row: skipped
    // No package file is written in this test, so the five readable rows have to be enough by
    // themselves.
    ASSERT_TRUE(data.loadFighterList());
    EXPECT_EQ((std::vector<std::string>{"a1", "b21", "c41", "d61", "e81"}), names(data));

    ASSERT_TRUE(data.reloadFighterList("c41", "c42", 42));
    // c41 is third in the list but came from row 3. A row worked out from its position would be 2
    // and would overwrite the wrong line.
    EXPECT_EQ("3@c42,42,1,3", savedLine(3));
    EXPECT_EQ("2@", savedLine(2));
}

TEST_F(FighterListTest, UnlockCheckFindsLockedFightersOfAStageInListOrderUpToTheCount) {
    std::string list = "g1,1,0,0\n";
    for (int id = 2; id <= 9; ++id) list += "f" + std::to_string(id) + "," + std::to_string(id) + ",1,3\n";
    list += "h10,10,1,4\n";
    writePackageList(list);
    Data data;
    start(data);
    ASSERT_TRUE(data.unlockFighter(3, 1));
    std::vector<int> ids;
    // The count goes in as the limit and comes out as the number found.
    int count = 6;
    data.checkFighterUnlock(1, 3, ids, count);
    EXPECT_EQ(6, count);
    // Fighter 3 is unlocked, so seven of stage 3 are still locked: 2, 4, 5, 6, 7, 8 and 9. The
    // limit of six cuts off the 9.
    EXPECT_EQ((std::vector<int>{2, 4, 5, 6, 7, 8}), ids);

    ids.clear();
    count = 6;
    data.checkFighterUnlock(2, 1, ids, count);
    EXPECT_EQ(0, count);
    EXPECT_TRUE(ids.empty());
}

TEST_F(FighterListTest, AMissingPackageFileLeavesNoList) {
    Data data;
    start(data);
    eng::LogCapture log;
    EXPECT_FALSE(data.loadFighterList());
    EXPECT_TRUE(log.containsSubstring("Units/player_fighter_list not read"));
    EXPECT_EQ(0, data.getFighterListSize());
}

} // namespace
