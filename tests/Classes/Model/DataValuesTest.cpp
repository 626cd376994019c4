/*
 * Saves values through Data and reads them back, both through its own readers and as raw blobs in
 * the database tables. Two lists pair the write of each value with its read, so several tests can
 * run the same steps over many values. A stored blob is scrambled text whose parts are separated
 * by '@', and tests plant such text directly to imitate old, foreign or broken saves. A Data is
 * passed to start() before it is used, and the scramble key and the clock are shared state that
 * tests change while a Data is in use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "SaveTestFixture.h"
#include "engine/app/Clock.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

using savetest::SaveDatabaseTest;
using savetest::scrambled;

// One integer value of the save, with its ids fixed inside the two closures so that every topic
// can be called the same way. The get closure returns false when there is no usable value.
struct IntTopic {
    const char* name;
    std::function<bool(Data&, int)> set;
    std::function<bool(Data&, int&)> get;
    // True when a new save already holds this value. The test for absent values skips such topics,
    // because their readers succeed at once.
    bool writtenAtCreation;
};

// The position in this list decides the number a test writes, so each topic gets a different one.
// The names matter too: tests pick out the two score topics by the prefixes "stage" and "endless
// 1". A new topic whose name starts with either is treated as a score reader; "endless results"
// does not match.
std::vector<IntTopic> intTopics() {
    return {
        {"energy period", [](Data& d, int v) { return d.setCurrentCountDownTime(v); },
         [](Data& d, int& v) { return d.getCurrentCountDownTime(v); }, false},
        {"gone time", [](Data& d, int v) { return d.setGoneCountDownTime(v); },
         [](Data& d, int& v) { return d.getGoneCountDownTime(v); }, false},
        {"energy", [](Data& d, int v) { return d.updateEnergy(v); }, [](Data& d, int& v) { return d.getEnergy(v); },
         true},
        {"gems", [](Data& d, int v) { return d.updateGem(v); }, [](Data& d, int& v) { return d.getGem(v); }, true},
        {"diamonds", [](Data& d, int v) { return d.updateDiamon(v); }, [](Data& d, int& v) { return d.getDiamon(v); },
         true},
        {"battles won", [](Data& d, int v) { return d.setVictoryBattleNumber(v); },
         [](Data& d, int& v) { return d.getVictoryBattleNumber(v); }, false},
        {"endless results", [](Data& d, int v) { return d.setEndlessVictoryNumber(v); },
         [](Data& d, int& v) { return d.getEndlessVictoryNumber(v); }, false},
        {"captain on duty", [](Data& d, int v) { return d.setCaptainOnDuty(v); },
         [](Data& d, int& v) { return d.getCaptainOnDuty(v); }, false},
        {"article 135", [](Data& d, int v) { return d.setCollectionNumber(135, v); },
         [](Data& d, int& v) { return d.getCollectionNumber(135, v); }, false},
        {"rate game", [](Data& d, int v) { return d.setRateGame(v); }, [](Data& d, int& v) { return d.getRateGame(v); },
         true},
        {"current galaxy", [](Data& d, int v) { return d.setCurrentGalaxy(v); },
         [](Data& d, int& v) { return d.getCurrentGalaxy(v); }, true},
        {"fighter 41 level", [](Data& d, int v) { return d.unlockFighter(41, v); },
         [](Data& d, int& v) { return d.getFighterLevel(41, v); }, false},
        {"captain 3 level", [](Data& d, int v) { return d.unlockCaptain(3, v); },
         [](Data& d, int& v) { return d.getCaptainLevel(3, v); }, false},
        {"captain 3 experience", [](Data& d, int v) { return d.setCaptainExperience(3, v); },
         [](Data& d, int& v) { return d.getCaptainExperience(3, v); }, false},
        {"tatter 401", [](Data& d, int v) { return d.setTatterNumber(401, v); },
         [](Data& d, int& v) { return d.getTatterNumber(401, v); }, false},
        {"kills in galaxy 4", [](Data& d, int v) { return d.setKillEnemy(4, v); },
         [](Data& d, int& v) { return d.getKillEnemy(4, v); }, false},
        {"bosses in galaxy 4", [](Data& d, int v) { return d.setKillBoss(4, v); },
         [](Data& d, int& v) { return d.getKillBoss(4, v); }, false},
        {"stage (2, 3)", [](Data& d, int v) { return d.unlockGalaxy(2, 3, v); },
         [](Data& d, int& v) {
             // getStageScore returns the score itself, so the closure turns its two sentinels into
             // false. The value is stored first, which lets a test see which sentinel came back.
             v = d.getStageScore(2, 3);
             return v != Data::kStageLocked && v != Data::kStageUnreadable;
         },
         false},
        {"endless 101", [](Data& d, int v) { return d.setEndlessTime(101, v); },
         [](Data& d, int& v) {
             // Same adaptation as for the stage score: the sentinel reaches the caller through v
             // even when the result is false.
             v = d.getEndlessTime(101);
             return v != Data::kStageLocked && v != Data::kStageUnreadable;
         },
         false},
    };
}

// Every text-valued topic: write, then check after a reopen.
struct TextTopic {
    const char* name;
    // May chain several calls with &&, so a failure in an early one stops the rest and is reported
    // as the failure of the topic.
    std::function<bool(Data&)> write;
    // Returns nothing because it makes its own expectations; the caller adds the topic's name to
    // any failure through SCOPED_TRACE.
    std::function<void(Data&)> check;
};

// These values don't fit the single int of IntTopic: they are dates, longs, lists or several
// outputs. Outputs start at something other than the expected result, so a reader that returns
// true without filling them is noticed.
std::vector<TextTopic> textTopics() {
    return {
        {"server time", [](Data& d) { return d.setARecetnInternetTime(1700000000L); },
         [](Data& d) {
             long t = 0;
             EXPECT_TRUE(d.getARecetnInternetTime(t));
             EXPECT_EQ(1700000000L, t);
         }},
        {"exchanges left", [](Data& d) { return d.setExchangeGemNumber(2); },
         [](Data& d) {
             int n = -1;
             EXPECT_TRUE(d.getExchangeGemNumber(n));
             EXPECT_EQ(2, n);
         }},
        {"energy notify date", [](Data& d) { return d.setEnergyNofityDate(VDDate_{124, 2, 14}); },
         [](Data& d) {
             VDDate_ date{0, 0, 0};
             EXPECT_TRUE(d.getEnergyNofityDate(date));
             EXPECT_TRUE(isTheSameDay(VDDate_{124, 2, 14}, date));
         }},
        {"energy notify time", [](Data& d) { return d.setEnergyNotifyTime(123456L); },
         [](Data& d) {
             long t = 0;
             EXPECT_TRUE(d.getEnergyNotifyTime(t));
             EXPECT_EQ(123456L, t);
         }},
        {"unseen achievements", [](Data& d) { return d.addHaveAchievementCount(3) && d.addHaveAchievementCount(1); },
         [](Data& d) {
             // Only galaxies 3 and 1 were counted up, so the middle count has to come back as 0
             // and not stay at -1.
             int a = -1, b = -1, c = -1;
             EXPECT_TRUE(d.getHaveAchievementCount(a, b, c));
             EXPECT_EQ(1, a);
             EXPECT_EQ(0, b);
             EXPECT_EQ(1, c);
         }},
        {"achievement 5 of galaxy 2", [](Data& d) { return d.setAchievementType(5, 2, 1, 40); },
         [](Data& d) {
             // The 7 already in the list shows that the reader appends: the saved 1 and 40 follow
             // it and nothing is cleared.
             std::vector<int> list{7};
             EXPECT_TRUE(d.getAchievementType(5, 2, list));
             EXPECT_EQ((std::vector<int>{7, 1, 40}), list);
         }},
        {"captain 2 skills", [](Data& d) { return d.unlockCaptain(2, 4) && d.setCaptainSkills(2, {3, 2, 1}); },
         [](Data& d) {
             std::vector<int> levels;
             EXPECT_TRUE(d.getCaptainSkills(2, levels));
             EXPECT_EQ((std::vector<int>{3, 2, 1}), levels);
         }},
        {"captain 2 skill experiences", [](Data& d) { return d.setCaptainSkillsExperience(2, {10, 0, 30}); },
         [](Data& d) {
             std::vector<int> experiences;
             EXPECT_TRUE(d.getCaptainSkillsExperience(2, experiences));
             EXPECT_EQ((std::vector<int>{10, 0, 30}), experiences);
             // The unlock comes from the previous topic, which ran unlockCaptain(2, 4). Writing
             // skills and skill experiences afterwards must not undo it, so these two topics
             // belong in this order.
             bool unlocked = false;
             EXPECT_TRUE(d.isCaptainUnlocked(2, unlocked));
             EXPECT_TRUE(unlocked);
         }},
        {"fighter list line 9", [](Data& d) { return d.setFighterUpdateName(9, "guard81,81,2,2"); },
         [](Data& d) {
             std::string line;
             EXPECT_TRUE(d.getFighterUpdateName(9, line));
             EXPECT_EQ("guard81,81,2,2", line);
         }},
    };
}

// The first Data is destroyed at the end of the inner block, so the second one can only get the
// values from the database.
TEST_F(SaveDatabaseTest, EveryValueReadsBackAfterAReopen) {
    std::vector<IntTopic> ints = intTopics();
    std::vector<TextTopic> texts = textTopics();
    {
        Data data;
        start(data);
        // Everything is written before anything is read. With numbers from 1000 upwards, one per
        // topic, a value that lands on another topic's key shows up as a wrong number: "energy
        // period" must read 1000 and "gone time" 1001.
        for (size_t i = 0; i < ints.size(); ++i)
            EXPECT_TRUE(ints[i].set(data, 1000 + static_cast<int>(i))) << ints[i].name;
        for (const TextTopic& topic : texts) EXPECT_TRUE(topic.write(data)) << topic.name;
    }
    Data data;
    start(data);
    for (size_t i = 0; i < ints.size(); ++i) {
        int value = -1;
        EXPECT_TRUE(ints[i].get(data, value)) << ints[i].name;
        EXPECT_EQ(1000 + static_cast<int>(i), value) << ints[i].name;
    }
    for (const TextTopic& topic : texts) {
        SCOPED_TRACE(topic.name);
        topic.check(data);
    }
}

// Runs on a new save. Each output starts at an unlikely value, and a failed read has to leave it
// there so that callers can preset their own default.
TEST_F(SaveDatabaseTest, AbsentValuesReturnFalseAndLeaveTheOutputAlone) {
    Data data;
    start(data);
    for (const IntTopic& topic : intTopics()) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (topic.writtenAtCreation || std::string(topic.name).rfind("stage", 0) == 0 ||
            std::string(topic.name).rfind("endless 1", 0) == 0)
            continue;   // the score readers answer with sentinels instead
        int value = -77;
        EXPECT_FALSE(topic.get(data, value)) << topic.name;
        EXPECT_EQ(-77, value) << topic.name;
    }
    // Both time readers share this variable, so -5 at the end proves that neither touched it.
    long seconds = -5;
    EXPECT_FALSE(data.getARecetnInternetTime(seconds));
    EXPECT_FALSE(data.getEnergyNotifyTime(seconds));
    EXPECT_EQ(-5, seconds);
    VDDate_ date{1, 2, 3};
    EXPECT_FALSE(data.getEnergyNofityDate(date));
    EXPECT_TRUE(isTheSameDay(VDDate_{1, 2, 3}, date));
    int a = 4, b = 5, c = 6;
    EXPECT_FALSE(data.getHaveAchievementCount(a, b, c));
    EXPECT_EQ(4, a);
    EXPECT_EQ(5, b);
    EXPECT_EQ(6, c);
    // Neither appending to the list nor clearing it is allowed when the read fails.
    std::vector<int> list{8};
    EXPECT_FALSE(data.getAchievementType(1, 1, list));
    EXPECT_FALSE(data.getCaptainSkills(7, list));
    EXPECT_EQ((std::vector<int>{8}), list);
    std::string line = "kept";
    EXPECT_FALSE(data.getFighterUpdateName(0, line));
    EXPECT_EQ("kept", line);
    // The unlock queries differ from the other readers: on failure they also set the output to
    // false. The flag is put back to true before the second query, since otherwise the first one's
    // false would satisfy the check.
    bool flag = true;
    EXPECT_FALSE(data.isFighterUnlocked(99, flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_FALSE(data.isCaptainUnlocked(9, flag));
    EXPECT_FALSE(flag);
}

// Covers two ways a present row can be useless: it was scrambled with a different key, or its text
// lacks the '@' separator. Both must look like a failed read, and the score readers must answer
// kStageUnreadable rather than kStageLocked under the wrong key.
TEST_F(SaveDatabaseTest, ValuesUnderAnotherKeyOrDamagedReadAsUnreadable) {
    std::vector<IntTopic> ints = intTopics();
    Data data;
    start(data);
    // ASSERT, because the failed reads below mean something only if the rows were really written.
    for (size_t i = 0; i < ints.size(); ++i) ASSERT_TRUE(ints[i].set(data, 50 + static_cast<int>(i))) << ints[i].name;
    ASSERT_TRUE(data.setARecetnInternetTime(1700000000L));

    // Another key: every character one bit off, so no '@' can appear by chance.
    std::string otherKey = savetest::kKey;
    for (char& ch : otherKey) ch = static_cast<char>(ch ^ 1);
    // The key takes effect for a Data that is already started, so the same object now reads its
    // own rows with the wrong key.
    testDataLoader().setScrambleKey(otherKey.c_str());
    for (const IntTopic& topic : ints) {
        int value = -77;
        EXPECT_FALSE(topic.get(data, value)) << topic.name;
        if (std::string(topic.name).rfind("stage", 0) != 0 && std::string(topic.name).rfind("endless 1", 0) != 0)
            EXPECT_EQ(-77, value) << topic.name;
        else EXPECT_EQ(Data::kStageUnreadable, value) << topic.name;
    }
    long seconds = -5;
    EXPECT_FALSE(data.getARecetnInternetTime(seconds));
    EXPECT_EQ(-5, seconds);
    // The right key has to be back before the next part; otherwise the reads would fail because of
    // the key and not because of the damage.
    testDataLoader().setScrambleKey(savetest::kKey);

    // Damaged blobs: bytes that unscramble to no '@' at all.
    {
        // this-> is required: the new variable hides the fixture's method of the same name within
        // its own initializer.
        auto raw = this->raw();
        // Without a WHERE clause each update damages every row of its table.
        for (int t = 1; t <= 7; ++t) {
            std::string table = "vd_table" + std::to_string(t);
            ASSERT_TRUE(raw.execWithBlob("UPDATE " + table + " SET vd_value=?;", scrambled("damaged")));
        }
        // Table 4 has a second blob column that the loop doesn't reach. "9" has no '@' either.
        ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table4 SET vd_value2=?;", scrambled("9")));
    }
    // The capture must exist before the reads, as it is their decode messages that are checked.
    eng::LogCapture log;
    for (const IntTopic& topic : ints) {
        int value = -77;
        EXPECT_FALSE(topic.get(data, value)) << topic.name;
    }
    EXPECT_TRUE(log.contains("Assert failed: Decode Stage Score Error!"));
    EXPECT_TRUE(log.contains("Assert failed: Decode Endless Time Error!"));
    // A stage whose score can't be decoded counts as not unlocked, though its row exists.
    EXPECT_FALSE(data.isStageUnlocked(2, 3));
}

// Times with fewer than ten digits are filled up with zeros on the right: 12345 becomes
// 1234500000. Ten digits or more stay as they are. The larger numbers here exceed 32 bits, so the
// test needs a 64-bit long.
TEST_F(SaveDatabaseTest, ServerTimeIsPaddedToTenDigits) {
    Data data;
    start(data);
    struct Case {
        long stored;
        long read;
    };
    for (Case c : {Case{12345L, 1234500000L}, Case{1700000000L, 1700000000L}, Case{98765432101L, 98765432101L}}) {
        ASSERT_TRUE(data.setARecetnInternetTime(c.stored));
        long seconds = 0;
        EXPECT_TRUE(data.getARecetnInternetTime(seconds));
        EXPECT_EQ(c.read, seconds) << c.stored;
    }
    // A short text saved by someone else is padded on reading as well.
    auto raw = this->raw();
    // Written past the setter, so only the reader can have done the padding. The text starts with
    // the row's own id, 2, and the value 77 becomes 7700000000.
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table1 SET vd_value=? WHERE vd_id=2;", scrambled("2@77")));
    long seconds = 0;
    EXPECT_TRUE(data.getARecetnInternetTime(seconds));
    EXPECT_EQ(7700000000L, seconds);
}

// Row 7 of table 1 holds a date and a count from 0 to 3. On the saved day the count is returned;
// on another day the full 3 are available again. The older form holds just the day of the month
// and must still be understood.
TEST_F(SaveDatabaseTest, ExchangesLeftTodayCompareTheWholeDateAndStillReadTheOldForm) {
    Data data;
    start(data);
    // The dates are offsets from March 14: nine days back is March 5, 31 days after that is April
    // 5, and 18 days forward is April 1. March 5 and April 5 share their day of the month, which
    // is what separates the two forms.
    const int64_t march5 = savetest::kMarch14Ms - 9 * savetest::kDayMs;
    const int64_t april5 = march5 + 31 * savetest::kDayMs;
    const int64_t april1 = savetest::kMarch14Ms + 18 * savetest::kDayMs;
    struct Case {
        const char* stored;   // plain text after "7@"
        int64_t today;
        bool result;
        // The expected output, also on failure: text that can't be decoded gives false and 0. A
        // missing row, tested at the end, leaves the output alone instead.
        int n;
    };
    const Case cases[] = {
        {"31@0", april1, true, 3},          // old form, another day
        {"5@1", march5, true, 1},           // old form, same day
        {"5@7", march5, true, 3},           // clamped
        {"5@1", april5, true, 1},           // old form: only the day of the month is known
        {"124,2,5@1", march5, true, 1},     // whole date, same day
        {"124,2,5@1", april5, true, 3},     // same day of another month is another day
        {"124,2,5@-4", march5, true, 0},
        {"124,2,5@", march5, true, 0},      // empty count
        {"abc", march5, false, 0},          // no '@' in the value
        {"124,2@1", march5, false, 0},      // not a date
    };
    auto raw = this->raw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table1 SET vd_value=? WHERE vd_id=7;",
                                     scrambled(std::string("7@") + c.stored)));
        // The reader compares the saved date with the clock's current day, so the clock is set
        // before each read.
        eng::Clock::setManual(c.today);
        int n = -9;
        EXPECT_EQ(c.result, data.getExchangeGemNumber(n));
        EXPECT_EQ(c.n, n);
    }

    // The setter limits the count and writes the whole date: 7 is stored as 3 and -1 as 0. The
    // month counts from zero, so March appears as 2.
    eng::Clock::setManual(savetest::kMarch14Ms);
    ASSERT_TRUE(data.setExchangeGemNumber(7));
    EXPECT_EQ(scrambled("7@124,2,14@3"), raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=7;"));
    ASSERT_TRUE(data.setExchangeGemNumber(-1));
    EXPECT_EQ(scrambled("7@124,2,14@0"), raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=7;"));
    // The row still says 0 for March 14, but on March 24 that date no longer matches and 3 is
    // returned.
    eng::Clock::setManual(savetest::kMarch14Ms + 10 * savetest::kDayMs);
    int n = -1;
    EXPECT_TRUE(data.getExchangeGemNumber(n));
    EXPECT_EQ(3, n);

    ASSERT_TRUE(raw.exec("DELETE FROM vd_table1 WHERE vd_id=7;"));
    n = -9;
    EXPECT_FALSE(data.getExchangeGemNumber(n));
    EXPECT_EQ(-9, n);
}

// The three counts share row 51, so changing one means rewriting all of them. The raw text is
// compared to show that the neighbours keep their values.
TEST_F(SaveDatabaseTest, UnseenAchievementCountsChangeOneGalaxyAtATime) {
    Data data;
    start(data);
    auto raw = this->raw();
    auto text = [&] { return raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=51;"); };
    EXPECT_TRUE(data.delHaveAchievementCount(1));   // at 0: nothing to write
    EXPECT_EQ("", text());
    // Two additions and one removal leave 1 in the second place.
    EXPECT_TRUE(data.addHaveAchievementCount(2));
    EXPECT_TRUE(data.addHaveAchievementCount(2));
    EXPECT_TRUE(data.delHaveAchievementCount(2));
    EXPECT_EQ(scrambled("51@0@1@0"), text());
    // Only galaxies 1 to 3 have a count. 4 and 0 are refused, and the row stays exactly as it was.
    EXPECT_FALSE(data.addHaveAchievementCount(4));
    EXPECT_FALSE(data.clearHaveAchievementCount(0));
    EXPECT_EQ(scrambled("51@0@1@0"), text());
    EXPECT_TRUE(data.addHaveAchievementCount(3));
    EXPECT_TRUE(data.clearHaveAchievementCount(2));
    EXPECT_EQ(scrambled("51@0@0@1"), text());
}

TEST_F(SaveDatabaseTest, AchievementRecordsBelongToTheirGalaxyAndKeysStayInTheirRange) {
    Data data;
    start(data);
    ASSERT_TRUE(data.setAchievementType(7, 1, 0, 12));
    auto raw = this->raw();
    EXPECT_EQ(scrambled("4007@1@0@12"), raw.queryBlob("SELECT vd_value FROM vd_table1 WHERE vd_id=4007;"));
    // A record under this key that names another galaxy is not this galaxy's.
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table1 SET vd_value=? WHERE vd_id=4007;", scrambled("4007@2@0@12")));
    // Also shows that a rejected record adds nothing to the list before the failure is noticed.
    std::vector<int> list;
    EXPECT_FALSE(data.getAchievementType(7, 1, list));
    EXPECT_TRUE(list.empty());

    // Keys that would land on other values (4999 rate game, 5001 current galaxy) are refused.
    eng::LogCapture log;
    // The first call has an achievement number that is too high and the second a galaxy that is
    // too high; either one alone is enough for a refusal.
    EXPECT_FALSE(data.setAchievementType(100, 1, 0, 1));
    EXPECT_FALSE(data.setAchievementType(1, 11, 0, 1));
    EXPECT_FALSE(data.setCollectionNumber(2001, 1));
    EXPECT_FALSE(data.setCollectionNumber(-1, 1));
    EXPECT_TRUE(log.containsSubstring("has no save key"));
    EXPECT_TRUE(log.containsSubstring("Article id 2001 out of range"));
    // A new save starts with galaxy 1 and rate 0. Finding both unchanged shows that the refused
    // writes reached neither key.
    int galaxy = 0, rate = -1;
    EXPECT_TRUE(data.getCurrentGalaxy(galaxy));
    EXPECT_EQ(1, galaxy);
    EXPECT_TRUE(data.getRateGame(rate));
    EXPECT_EQ(0, rate);
}

// A missing row means locked, a row that fails to decode means unreadable, and 0 is an ordinary
// score of an unlocked stage. Code that tests a score for zero would confuse the last case with a
// locked stage.
TEST_F(SaveDatabaseTest, ScoresTellLockedFromUnreadable) {
    Data data;
    start(data);
    EXPECT_EQ(Data::kStageLocked, data.getStageScore(1, 2));
    EXPECT_FALSE(data.isStageUnlocked(1, 2));
    EXPECT_EQ(Data::kStageLocked, data.getEndlessTime(100));
    ASSERT_TRUE(data.unlockGalaxy(1, 2, 0));
    EXPECT_EQ(0, data.getStageScore(1, 2));
    EXPECT_TRUE(data.isStageUnlocked(1, 2));
    ASSERT_TRUE(data.setEndlessTime(100, 321));
    EXPECT_EQ(321, data.getEndlessTime(100));

    auto raw = this->raw();
    // Here the '@' is present but no number follows it, which must count as unreadable just like
    // text without a separator.
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table5 SET vd_value=? WHERE vd_id1=1 AND vd_id2=2;", scrambled("1@")));
    eng::LogCapture log;
    EXPECT_EQ(Data::kStageUnreadable, data.getStageScore(1, 2));
    EXPECT_TRUE(log.contains("Assert failed: Decode Stage Score Error!"));
    EXPECT_FALSE(data.isStageUnlocked(1, 2));
    // The list gets -1 from stage 1, which a new save already contains; stage 2 is the damaged row
    // where reading stops.
    std::vector<int> medals;
    EXPECT_FALSE(data.getMedalNumberOfMission(1, medals));
    EXPECT_TRUE(log.contains("[medalNumberOfMission] Saving Decode Failed!"));
    EXPECT_EQ((std::vector<int>{-1}), medals);   // what was read before the bad row
}

TEST_F(SaveDatabaseTest, MedalsComeInStageOrder) {
    Data data;
    start(data);
    // Stage 3 is written before stage 2, with scores 2 and 1. The result -1, 1, 2 therefore
    // follows the stage numbers and not the order of writing; the leading -1 belongs to stage 1 of
    // the new save.
    for (int stage : {3, 2}) ASSERT_TRUE(data.unlockGalaxy(1, stage, stage - 1));
    std::vector<int> medals;
    eng::LogCapture log;
    EXPECT_TRUE(data.getMedalNumberOfMission(1, medals));
    EXPECT_EQ((std::vector<int>{-1, 1, 2}), medals);
    EXPECT_TRUE(log.contains("Stage Score: 2"));
}

TEST_F(SaveDatabaseTest, LastClearedStageOfTheCurrentGalaxy) {
    Data data;
    start(data);
    struct Case {
        int galaxy;
        std::vector<std::pair<int, int>> scores;
        int stage;
    };
    // A score of -1 marks a stage that is unlocked but not cleared. Galaxy 3 therefore stops at
    // stage 2 although stage 3 has a row, and galaxy 6, with only an uncleared stage 1, gives 0.
    // Galaxy 5 has no rows at all and gives 1.
    const Case cases[] = {
        {3, {{1, 3}, {2, 2}, {3, -1}}, 2},
        {4, {{1, 3}, {2, 1}}, 2},
        {5, {}, 1},
        {6, {{1, -1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.galaxy);
        for (auto [stage, score] : c.scores) ASSERT_TRUE(data.unlockGalaxy(c.galaxy, stage, score));
        ASSERT_TRUE(data.setCurrentGalaxy(c.galaxy));
        // Galaxy starts at 0, so the right number can only come from the saved current galaxy.
        int galaxy = 0, stage = -9;
        EXPECT_TRUE(data.getLastClearedStage(galaxy, stage));
        EXPECT_EQ(c.galaxy, galaxy);
        EXPECT_EQ(c.stage, stage);
    }
    // No current galaxy saved: the caller's galaxy is used.
    auto raw = this->raw();
    ASSERT_TRUE(raw.exec("DELETE FROM vd_table1 WHERE vd_id=5001;"));
    // Galaxy is an input as well in this case. The expected stage 2 relies on the scores that the
    // loop saved for galaxy 4.
    int galaxy = 4, stage = 0;
    EXPECT_TRUE(data.getLastClearedStage(galaxy, stage));
    EXPECT_EQ(4, galaxy);
    EXPECT_EQ(2, stage);
}

// The lists are flat pairs of id and level: 1, 1, 21, 1 means fighters 1 and 21, both at level 1,
// as a new save has them.
TEST_F(SaveDatabaseTest, UnlockedListsStopAtARowThatIsNotItsOwn) {
    Data data;
    start(data);
    std::vector<int> list;
    EXPECT_TRUE(data.allUnlockedFighters(list));
    EXPECT_EQ((std::vector<int>{1, 1, 21, 1}), list);

    auto raw = this->raw();
    // The row's id is 41 but its text names fighter 40. The mismatch makes the reader fail, while
    // the pairs collected before it remain in the list.
    ASSERT_TRUE(raw.execWithBlob("INSERT INTO vd_table2(vd_id,vd_value) VALUES(41,?);", scrambled("40@1")));
    list.clear();
    eng::LogCapture log;
    EXPECT_FALSE(data.allUnlockedFighters(list));
    EXPECT_TRUE(log.contains("Illegal Fighter Saving."));
    EXPECT_EQ((std::vector<int>{1, 1, 21, 1}), list);

    // The id matches here but the level is missing. Captain 1 is read first and stays in the list.
    ASSERT_TRUE(raw.execWithBlob("INSERT INTO vd_table4(vd_id,vd_value) VALUES(2,?);", scrambled("2@")));
    list.clear();
    EXPECT_FALSE(data.allUnlockedCaptains(list));
    EXPECT_TRUE(log.contains("Captain Saving Decode Failed!"));
    EXPECT_EQ((std::vector<int>{1, 1}), list);
}

} // namespace
