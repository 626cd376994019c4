/*
 * Checks how the save database is created, reopened, completed and refused when it cannot be used.
 * A start opens the file and then creates whatever tables are absent; starting values are written
 * only when the save has none of its tables. The tests look at the result through the game's own
 * data object and through a second, raw connection to the same file. Commits can be made to fail
 * on purpose, to show that a failed write is reported and leaves no trace.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Model/Data.h"
#include "SaveTestFixture.h"
#include "engine/base/Log.h"

namespace {

using savetest::SaveDatabaseTest;

const char* const kTables[] = {"vd_table1", "vd_table2", "vd_table3", "vd_table4",
                               "vd_table5", "vd_table6", "vd_table7"};

// In LIKE an underscore matches any single character, so this counts names with one character
// after "vd_table". It does not prove which names they are; the list above is for that.
int tableCount(savetest::Raw& raw) {
    return raw.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name LIKE 'vd_table_';");
}

void expectStartingValues(Data& data) {
    // No expected value below is -1, so a getter that reports success without filling its variable
    // is caught.
    int gems = -1, diamonds = -1, energy = -1, galaxy = -1, exchanges = -1, rate = -1, level = -1;
    EXPECT_TRUE(data.getGem(gems));
    EXPECT_EQ(200, gems);
    EXPECT_TRUE(data.getDiamon(diamonds));
    EXPECT_EQ(30, diamonds);
    EXPECT_TRUE(data.getEnergy(energy));
    EXPECT_EQ(10, energy);
    for (int fighter : {1, 21}) {
        // Reset for each fighter, so the level read for fighter 1 cannot pass for that of fighter
        // 21.
        level = -1;
        EXPECT_TRUE(data.getFighterLevel(fighter, level)) << fighter;
        EXPECT_EQ(1, level) << fighter;
    }
    level = -1;
    EXPECT_TRUE(data.getCaptainLevel(1, level));
    EXPECT_EQ(1, level);
    std::vector<int> skills, experiences;
    EXPECT_TRUE(data.getCaptainSkills(1, skills));
    EXPECT_EQ((std::vector<int>{1, 0, 0}), skills);
    EXPECT_TRUE(data.getCaptainSkillsExperience(1, experiences));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), experiences);
    EXPECT_EQ(-1, data.getStageScore(1, 1));
    EXPECT_TRUE(data.isGalaxyUnlocked(1));
    EXPECT_FALSE(data.isGalaxyUnlocked(2));
    EXPECT_TRUE(data.getCurrentGalaxy(galaxy));
    EXPECT_EQ(1, galaxy);
    EXPECT_TRUE(data.getExchangeGemNumber(exchanges));
    EXPECT_EQ(3, exchanges);
    EXPECT_TRUE(data.getRateGame(rate));
    EXPECT_EQ(0, rate);
}

TEST_F(SaveDatabaseTest, NewSaveGetsItsTablesAndStartingValuesAndKeepsThemAcrossStarts) {
    {
        // The scope ends this object before the raw connection looks at the file and before the
        // second start.
        Data data;
        eng::LogCapture log;
        start(data);
        EXPECT_TRUE(data.createdNow());
        EXPECT_TRUE(data.checkAndFixDefaults());   // a second check creates nothing and forgets nothing
        EXPECT_TRUE(data.createdNow());
        EXPECT_TRUE(log.contains("unlockFighter(1, 1)"));
        EXPECT_TRUE(log.contains("unlockFighter(21, 1)"));
        expectStartingValues(data);
        // 150 differs from the starting 200, so a second start that wrote the starting values
        // again would be noticed.
        ASSERT_TRUE(data.updateGem(150));
    }
    {
        auto raw = this->raw();
        EXPECT_EQ(7, tableCount(raw));
        for (const char* table : kTables)
            EXPECT_EQ(1, raw.queryInt(std::string("SELECT COUNT(*) FROM sqlite_master WHERE name='") + table + "';"))
                << table;
        // Exactly the starting rows: nothing else is written at creation.
        EXPECT_EQ(6, raw.queryInt("SELECT COUNT(*) FROM vd_table1;"));   // 4, 5, 6, 7, 4999, 5001
        EXPECT_EQ(2, raw.queryInt("SELECT COUNT(*) FROM vd_table2;"));
        EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table4;"));
        EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table5;"));
    }
    Data again;
    start(again);
    EXPECT_FALSE(again.createdNow());
    int gems = 0;
    EXPECT_TRUE(again.getGem(gems));
    EXPECT_EQ(150, gems);
    auto raw = this->raw();
    // Still six rows: neither the gem update nor the second start added one.
    EXPECT_EQ(6, raw.queryInt("SELECT COUNT(*) FROM vd_table1;"));
}

TEST_F(SaveDatabaseTest, SaveIsWrittenInWalMode) {
    Data data;
    start(data);
    auto raw = this->raw();
    // SQLite records WAL mode in the database file itself, so a separate connection can see what
    // the game's connection chose.
    std::string mode = raw.queryBlob("PRAGMA journal_mode;");
    EXPECT_EQ("wal", mode);
}

TEST_F(SaveDatabaseTest, FailedCommitOfTheCreationIsReportedRolledBackAndRetriedAtTheNextStart) {
    {
        Data data;
        // Only opens the file; the tables are made by the check further down. That leaves room to
        // switch on the commit failure in between.
        ASSERT_TRUE(data.init());
        data.failCommitsForTest(true);
        eng::LogCapture log;
        EXPECT_FALSE(data.checkAndFixDefaults());
        EXPECT_FALSE(data.createdNow());
        EXPECT_TRUE(log.containsSubstring("Save database creation was not committed"));
        int gems = -7;
        EXPECT_FALSE(data.getGem(gems));
        // A failed read leaves the caller's variable as it was, here -7, so callers must look at
        // the returned flag.
        EXPECT_EQ(-7, gems);
    }
    {
        auto raw = this->raw();
        EXPECT_EQ(0, tableCount(raw));   // nothing half-made is left behind
    }
    // A new object starts without the forced failure and finds a file without tables, so it
    // creates the save from the beginning.
    Data data;
    start(data);
    EXPECT_TRUE(data.createdNow());
    expectStartingValues(data);
}

TEST_F(SaveDatabaseTest, AFileWithoutTablesIsANewSave) {
    // What a creation that died before its commit leaves: the file exists, empty.
    { std::ofstream(dbPath(), std::ios::binary); }
    Data data;
    start(data);
    // A save counts as new when it has no tables, not when its file is absent. SQLite opens a file
    // of length zero as an empty database.
    EXPECT_TRUE(data.createdNow());
    expectStartingValues(data);
}

TEST_F(SaveDatabaseTest, ASaveMissingSomeTablesGetsThemWithoutStartingValues) {
    {
        Data data;
        start(data);
    }
    {
        auto raw = this->raw();
        ASSERT_TRUE(raw.exec("DROP TABLE vd_table7;"));
    }
    Data data;
    eng::LogCapture log;
    start(data);
    // Adding an absent table is not a creation: the flag stays false, and the gems read below are
    // those already stored.
    EXPECT_FALSE(data.createdNow());
    EXPECT_TRUE(log.containsSubstring("lacks 1 of its 7 tables"));
    EXPECT_TRUE(data.setKillBoss(1, 4));
    int gems = 0;
    EXPECT_TRUE(data.getGem(gems));
    EXPECT_EQ(200, gems);
}

TEST_F(SaveDatabaseTest, AFileThatIsNotADatabaseFailsToOpenAndEverythingReportsFailure) {
    {
        std::ofstream out(dbPath(), std::ios::binary);
        // 4096 bytes of "x" lack the header that SQLite expects, so the file cannot be read as a
        // database.
        out << std::string(4096, 'x');
    }
    Data data;
    eng::LogCapture log;
    EXPECT_FALSE(data.init());
    EXPECT_TRUE(log.contains("can't open game db!"));
    EXPECT_FALSE(data.checkAndFixDefaults());
    EXPECT_FALSE(data.createdNow());
    int gems = 5;
    EXPECT_FALSE(data.updateGem(1));
    EXPECT_FALSE(data.getGem(gems));
    EXPECT_EQ(5, gems);
    // This getter returns the score itself and has no success flag, so an unreadable save needs a
    // value of its own.
    EXPECT_EQ(Data::kStageUnreadable, data.getStageScore(1, 1));
}

TEST_F(SaveDatabaseTest, EveryWriteReportsAFailedCommit) {
    Data data;
    start(data);
    data.failCommitsForTest(true);
    EXPECT_FALSE(data.updateGem(10));
    EXPECT_FALSE(data.setExchangeGemNumber(1));
    EXPECT_FALSE(data.unlockGalaxy(1, 2, -1));
    // Commits work again from here, so the reads below show what the failed writes left: gems at
    // 200 and stage 2 still locked.
    data.failCommitsForTest(false);
    int gems = 0;
    EXPECT_TRUE(data.getGem(gems));
    EXPECT_EQ(200, gems);   // the failed write left nothing behind
    EXPECT_EQ(Data::kStageLocked, data.getStageScore(1, 2));
}

TEST_F(SaveDatabaseTest, ReopeningAnOpenSaveClosesTheOldConnectionFirst) {
    Data data;
    start(data);
    eng::LogCapture log;
    // Opening twice logs a failed assertion but still succeeds, and the same object stays usable
    // with the tables already there.
    EXPECT_TRUE(data.init());
    EXPECT_TRUE(log.containsSubstring("Assert failed"));
    EXPECT_TRUE(data.checkAndFixDefaults());
    EXPECT_FALSE(data.createdNow());
    EXPECT_EQ(dir + "/VD2.dat", Data::getArchivePath());
}

} // namespace
