/*
 * These tests pin the form in which the save database keeps its values: a blob holding the
 * scrambled text "key@value", as long as the plain text. They work from two sides. Some write
 * through Data and look at the bare rows through raw(), others plant rows through raw() and read
 * them back through Data's typed readers. The rest cover what happens around that form: rewriting
 * a key, duplicate rows, a failing statement, and an empty scramble key. A Data object goes
 * through start() before it is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "SaveTestFixture.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

using savetest::SaveDatabaseTest;
using savetest::scrambled;

TEST_F(SaveDatabaseTest, AValueIsStoredAsItsScrambledKeyAndValueTextOfTheSameLength) {
    Data data;
    start(data);
    ASSERT_TRUE(data.setIntValue(SaveTable::Player, SaveColumn::Id, 5, SaveColumn::Value, 200));
    auto raw = this->raw();
    std::string blob = raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=5;");
    // "5@200" has five characters and the blob five bytes, so neither a terminator nor a length
    // prefix is stored.
    EXPECT_EQ(5u, blob.size());
    EXPECT_EQ(scrambled("5@200"), blob);

    // Two-key values carry the first key (the galaxy).
    ASSERT_TRUE(data.unlockGalaxy(3, 2, 1));
    EXPECT_EQ(scrambled("3@1"), raw.queryBlob("SELECT vd_value FROM vd_table5 WHERE vd_id1=3 AND vd_id2=2;"));
}

TEST_F(SaveDatabaseTest, ZeroBytesInsideABlobKeepItsLengthAndValue) {
    Data data;
    start(data);
    // The key's third and fourth characters are '7' and '-': they scramble to zero.
    ASSERT_TRUE(data.setStringValue(SaveTable::Player, SaveColumn::Id, 8, SaveColumn::Value, "7-x"));
    auto raw = this->raw();
    std::string blob = raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=8;");
    // The plain text is "8@7-x", so '7' and '-' stand at indexes 2 and 3. Code that treated the
    // blob as a C string would stop after two bytes and lose the value.
    ASSERT_EQ(5u, blob.size());
    EXPECT_EQ('\0', blob[2]);
    EXPECT_EQ('\0', blob[3]);
    std::string text;
    EXPECT_TRUE(data.getStringValue(SaveTable::Player, SaveColumn::Id, 8, SaveColumn::Value, text));
    EXPECT_EQ("7-x", text);
}

TEST_F(SaveDatabaseTest, DecoderAcceptsOnlyKeyAtValueTexts) {
    struct Case {
        const char* plain;
        bool accepted;
        int key;
        const char* value;
    };
    // The split is at the first '@', so "7@3@4" gives key 7 and value "3@4". An empty key or an
    // empty value is refused, while a key without digits, as in "x@5", is accepted and reads as 0.
    // A single space counts as a value.
    const Case cases[] = {
        {"12@", false, 0, ""},      {"", false, 0, ""},          {"@5", false, 0, ""},
        {"abc", false, 0, ""},      {"7@3@4", true, 7, "3@4"},   {"x@5", true, 0, "5"},
        {"5@200", true, 5, "200"},  {"9@ ", true, 9, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // These start values show that a refused text leaves both outputs as they were.
        int key = -99;
        std::string value = "untouched";
        EXPECT_EQ(c.accepted, Data::decodeString(scrambled(c.plain), key, value));
        if (c.accepted) {
            EXPECT_EQ(c.key, key);
            EXPECT_EQ(c.value, value);
        } else {
            EXPECT_EQ(-99, key);
            EXPECT_EQ("untouched", value);
        }
    }
    // A NUL inside the plain text is damage, not the end of the value.
    int key = 0;
    std::string value;
    // The literal is in two pieces because "\00" would be read as a single octal escape. The
    // length 5 is passed because a string built from a bare C string would end at the NUL.
    EXPECT_FALSE(Data::decodeString(scrambled(std::string("5@2\0" "0", 5)), key, value));
}

TEST_F(SaveDatabaseTest, StoredTextsReadBackThroughTheTypedReaders) {
    Data data;
    start(data);
    auto raw = this->raw();
    // An ASSERT that fails in here leaves the lambda but not the test, so the lines after a failed
    // put still run.
    auto put = [&](int key, const std::string& plain) {
        ASSERT_TRUE(raw.execWithBlob("INSERT OR REPLACE INTO vd_table1(vd_id,vd_value) VALUES(" +
                                         std::to_string(key) + ",?);",
                                     scrambled(plain)));
    };
    put(100, "100@3@4");
    put(101, "101@x");
    put(102, "102@");
    put(103, "");
    int value = -1;
    std::string text;
    EXPECT_TRUE(data.getStringValue(SaveTable::Player, SaveColumn::Id, 100, SaveColumn::Value, text));
    EXPECT_EQ("3@4", text);
    // The same stored "3@4" that reads whole as a text gives 3 as a number: reading stops at the
    // first character that is not a digit.
    EXPECT_TRUE(data.getIntValue(SaveTable::Player, SaveColumn::Id, 100, SaveColumn::Value, value));
    EXPECT_EQ(3, value);
    EXPECT_TRUE(data.getIntValue(SaveTable::Player, SaveColumn::Id, 101, SaveColumn::Value, value));
    // A value with no digits is a successful read of 0, unlike a missing value, which fails below.
    EXPECT_EQ(0, value);
    // Reset so that the two failing reads can show that they leave the output alone.
    value = -1;
    EXPECT_FALSE(data.getIntValue(SaveTable::Player, SaveColumn::Id, 102, SaveColumn::Value, value));
    EXPECT_FALSE(data.getIntValue(SaveTable::Player, SaveColumn::Id, 103, SaveColumn::Value, value));
    EXPECT_EQ(-1, value);
}

TEST_F(SaveDatabaseTest, ANullColumnReadsAsZeroForNumbersAndAsAbsentForTexts) {
    Data data;
    start(data);
    ASSERT_TRUE(data.setCaptainExperience(5, 70));   // creates captain 5's row with that column alone
    int level = -1;
    // The NULL level overwrites the -1 with 0 and reports success, so a caller cannot tell it from
    // a stored 0.
    EXPECT_TRUE(data.getCaptainLevel(5, level));
    EXPECT_EQ(0, level);
    std::vector<int> skills{9};
    // For a text column NULL is a failed read, and the vector keeps its old contents.
    EXPECT_FALSE(data.getCaptainSkills(5, skills));
    EXPECT_EQ((std::vector<int>{9}), skills);
    int experience = 0;
    EXPECT_TRUE(data.getCaptainExperience(5, experience));
    EXPECT_EQ(70, experience);
}

TEST_F(SaveDatabaseTest, WritingAKeyAgainUpdatesItsOneRow) {
    Data data;
    start(data);
    auto raw = this->raw();
    ASSERT_TRUE(data.setTatterNumber(100, 1));
    ASSERT_TRUE(data.setTatterNumber(100, 4));
    // Tatter 100 is kept under vd_id 6100, so a raw query has to use the shifted id.
    EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table6 WHERE vd_id=6100;"));
    // The first write creates the row for galaxy 2, stage 4, and the next two have to find it by
    // both keys. The last score, 3, is what getStageScore returns.
    for (int score : {-1, 2, 3}) ASSERT_TRUE(data.unlockGalaxy(2, 4, score));
    for (int kills : {5, 6}) ASSERT_TRUE(data.setKillEnemy(2, kills));
    EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table5 WHERE vd_id1=2 AND vd_id2=4;"));
    EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table7 WHERE vd_id1=2 AND vd_id2=1;"));
    EXPECT_EQ(3, data.getStageScore(2, 4));
    int n = 0;
    EXPECT_TRUE(data.getTatterNumber(100, n));
    EXPECT_EQ(4, n);
    EXPECT_TRUE(data.getKillEnemy(2, n));
    EXPECT_EQ(6, n);
}

TEST_F(SaveDatabaseTest, ATwoKeyWriteOverDuplicateRowsLeavesOneRow) {
    Data data;
    start(data);
    auto raw = this->raw();
    // A pair that got duplicated somehow: nothing in the table keeps pairs unique.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(raw.execWithBlob("INSERT INTO vd_table5(vd_id1,vd_id2,vd_value) VALUES(1,2,?);", scrambled("1@1")));
    eng::LogCapture log;
    ASSERT_TRUE(data.unlockGalaxy(1, 2, 3));
    EXPECT_TRUE(log.containsSubstring("holds 2 rows for (1, 2)"));
    // The write itself repairs the pair: two rows go in, one comes out, and it holds the new
    // score.
    EXPECT_EQ(1, raw.queryInt("SELECT COUNT(*) FROM vd_table5 WHERE vd_id1=1 AND vd_id2=2;"));
    std::vector<int> medals;
    EXPECT_TRUE(data.getMedalNumberOfMission(1, medals));
    // One entry per stage: stage 1 reads as -1 and stage 2 as the 3 just written.
    EXPECT_EQ((std::vector<int>{-1, 3}), medals);
}

TEST_F(SaveDatabaseTest, AFailedUpdateIsLoggedWithItsStatementAndInsertsNothing) {
    Data data;
    start(data);
    {
        // The inner scope ends the raw handle's life before Data touches the database again.
        auto raw = this->raw();
        ASSERT_TRUE(raw.exec("DROP TABLE vd_table1;"));
    }
    eng::LogCapture log;
    EXPECT_FALSE(data.setIntValue(SaveTable::Player, SaveColumn::Id, 5, SaveColumn::Value, 1));
    EXPECT_TRUE(log.contains("UPDATE execDML Failed! = UPDATE vd_table1 SET vd_value = ? WHERE vd_id = ?;"));
    // An update that fails is not the same as one that matches no row, so it must not go on to an
    // insert.
    EXPECT_FALSE(log.containsSubstring("INSERT"));
    // This setter logs a differently worded statement from setIntValue, so its message is checked
    // separately.
    EXPECT_FALSE(data.setARecetnInternetTime(1));
    EXPECT_TRUE(log.contains("UPDATE setStringValue execDML Failed! = UPDATE vd_table1 SET vd_value=? WHERE vd_id = ?;"));
    long seconds = 4;
    EXPECT_FALSE(data.getARecetnInternetTime(seconds));
    EXPECT_TRUE(log.contains("getStringValue execDML Failed! = SELECT vd_value FROM vd_table1 WHERE vd_id=2;"));
    // The failed read leaves the caller's 4 in place.
    EXPECT_EQ(4, seconds);
}

TEST_F(SaveDatabaseTest, WithoutAScrambleKeyNothingIsWrittenInPlainText) {
    Data data;
    start(data);
    testDataLoader().setScrambleKey("");
    EXPECT_FALSE(data.updateGem(999));
    EXPECT_FALSE(data.setTatterNumber(300, 2));
    // The loader is shared, so the key has to be back before getGem reads the stored amount. The
    // two checks above are EXPECTs, which do not end the test, so this line is reached even when
    // they fail.
    testDataLoader().setScrambleKey(savetest::kKey);
    auto raw = this->raw();
    EXPECT_EQ(0, raw.queryInt("SELECT COUNT(*) FROM vd_table6;"));
    int gems = 0;
    EXPECT_TRUE(data.getGem(gems));
    // The starting 200 is still there, so the refused updateGem(999) left the row unchanged.
    EXPECT_EQ(200, gems);
}

} // namespace
