// The enemy wave AI's timing and sizes, finite and endless, with a recording AI in place
// of the world's enemy factory: wave sizes, gaps, the attacker cap, the boss once, the
// emergency reaction, and the endless walk, gaps, bursts and growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "Model/FighterManager.h"

using namespace battletest;

namespace {

// Stands in for the AI under test with only its two outlets replaced, so every decision is still
// made by MarchAI while nothing is created in the world. Each fighter a wave sends becomes a name
// in `sent` and each giant a count in `giants`. The fixture's helpers set the map's fighters and
// arguments, hand the recorder to the world and drive it by clock, and the tests compare what was
// recorded with the AI's own getters.
class RecordingAI : public MarchAI {
public:
    // Type names in the order sent, across all waves; a test that wants one wave takes the size
    // before and after.
    std::vector<std::string> sent;
    int giants = 0;

protected:
    void createEnemy(const char* typeName, int) override { sent.emplace_back(typeName); }
    void launchGiant() override { ++giants; }
};

// The order in a test is mapFighters, then makeAI, then the clock and updates, since the AI reads
// the map when it is initialised. Loops over several cases empty the fighter registry after each
// case because mapFighters hands out the same names again.
class MarchAITest : public BattleTest {
protected:
    void TearDown() override {
        gFighterManager.removeAllFighterType();
        BattleTest::TearDown();
    }

    // Map fighters registered as battle types; the AI keeps the attackers among them.
    void mapFighters(const std::vector<std::pair<int, unsigned char>>& fighters) {
        // Names follow the position in the list, so the second entry is "m1" whether or not the AI
        // keeps the entries before it. The second value of each pair is the type's flag byte.
        std::vector<MapFighter> list;
        for (size_t i = 0; i < fighters.size(); ++i) {
            std::string name = "m" + std::to_string(i);
            gFighterManager.addFighterType(makeType(name, fighters[i].first, fighters[i].second),
                                           FighterManager::Origin::Battle);
            list.push_back({name, 1});
        }
        mapPtr->setMapFighters(list);
    }
    RecordingAI& makeAI(int type, SAIArgument arg) {
        // Type and arguments must be on the map before initWithMap reads them. The world owns the
        // AI and the returned reference is only borrowed, so a reference from an earlier makeAI
        // must not be used after a later one.
        mapPtr->type = type;
        mapPtr->aiData = arg;
        auto ai = std::make_unique<RecordingAI>();
        RecordingAI* raw = ai.get();
        GameTestAccess::setMarchAI(*world, std::move(ai));
        raw->initWithMap();
        return *raw;
    }
    void at(float seconds) {
        // The clock takes minutes, seconds and the fraction apart: 179.9 becomes 2, 59 and about
        // 0.9.
        int whole = static_cast<int>(seconds);
        world->getClock().set(whole / 60, whole % 60, seconds - whole);
    }
    // One wave at its time; the number of fighters it sent.
    int nextWave(RecordingAI& ai) {
        at(ai.getNextWaveTime());
        size_t before = ai.sent.size();
        // A delta of 0 leaves the emergency countdown where it is; the wave goes because the clock
        // stands exactly at its time.
        ai.update(0);
        return static_cast<int>(ai.sent.size() - before);
    }
    // Live enemy attackers for the cap.
    void enemyAttackers(int n) {
        FighterType* t = type("live", kFighterBloodA, kFighterCanAttack);
        for (int i = 0; i < n; ++i) register_(ProbeFighter::make(t, 1, eng::Vec2(100, 1500)));
    }

    // first wave ms, boss ms, interval ms, -, size limit, attacker cap, strength
    static SAIArgument arg(int limit, int interval = 8000, int strength = 10, int cap = 50, int boss = 0) {
        // Times are in milliseconds here and in seconds on the AI's side, so the first wave of
        // every test is due at 5. The default cap of 50 stays out of the way, as the recorder adds
        // no living enemies.
        SAIArgument a;
        a.firstWaveTime = 5000;
        a.bossTime = boss;
        a.waveInterval = interval;
        a.waveSizeLimit = limit;
        a.attackerCap = cap;
        a.strength = strength;
        return a;
    }
};

TEST_F(MarchAITest, KeepsTheMapsAttackersInOrderAndStartsAtTheFirstWave) {
    // The guardian carries the same 0x01 as the two that stay, so the flag byte alone does not
    // decide who is kept; the fighter's kind counts too.
    mapFighters({{kFighterGatherer, 0x0c}, {kFighterBloodA, 0x01}, {kFighterGuardian, 0x01}, {kFighterBloodS, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(4));
    ASSERT_EQ(ai.units().size(), 2u);
    EXPECT_EQ(ai.units()[0].type->name, "m1");
    EXPECT_EQ(ai.units()[1].type->name, "m3");
    EXPECT_EQ(ai.getWave(), 1);
    EXPECT_FLOAT_EQ(ai.getNextWaveTime(), 5);
    at(4.9f);
    ai.update(0);
    EXPECT_TRUE(ai.sent.empty());
}

TEST_F(MarchAITest, FiniteWaveSizesStayBelowTheLimit) {
    // The limit itself is not reached: 4 gives 1 to 3. A limit of 1 still sends one fighter, while
    // 0 and below send none.
    const struct {
        int limit;
        std::set<int> sizes;
    } cases[] = {{4, {1, 2, 3}}, {1, {1}}, {0, {0}}, {-3, {0}}};
    for (const auto& c : cases) {
        mapFighters({{kFighterBloodA, 0x01}});
        RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(c.limit));
        std::set<int> seen;
        // The set must match exactly, so there have to be enough waves for each possible size to
        // turn up at random.
        for (int wave = 0; wave < 300; ++wave) seen.insert(nextWave(ai));
        EXPECT_EQ(seen, c.sizes) << "limit " << c.limit;
        gFighterManager.removeAllFighterType();
    }
}

TEST_F(MarchAITest, FiniteGapsLieBetweenTheIntervalAndTenSeconds) {
    // The interval may lie on either side of ten seconds: 12000 gives gaps from 10 up to 12, 6000
    // from 6 up to 10, and 10000 leaves no room, so each gap is 10.
    const struct {
        int interval;
        float low, high;   // gap in [low, high)
    } cases[] = {{12000, 10, 12}, {6000, 6, 10}, {10000, 10, 10.0001f}};
    for (const auto& c : cases) {
        mapFighters({{kFighterBloodA, 0x01}});
        RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(3, c.interval));
        float lowest = 1e9f, highest = 0;
        for (int wave = 0; wave < 300; ++wave) {
            // Has to be read before the wave, which replaces it with the following time.
            float t = ai.getNextWaveTime();
            nextWave(ai);
            float gap = ai.getNextWaveTime() - t;
            lowest = std::min(lowest, gap);
            highest = std::max(highest, gap);
        }
        // The gap is a difference of floats that have grown to some thousands of seconds, hence
        // the small tolerance.
        EXPECT_GE(lowest, c.low - 1e-3f) << c.interval;
        EXPECT_LT(highest, c.high) << c.interval;
        // With an interval of 10000 the gaps do not vary, and -1 lets that case pass; the others
        // must spread by more than half a second.
        EXPECT_GT(highest - lowest, c.interval == 10000 ? -1 : 0.5f) << "gaps vary";
        gFighterManager.removeAllFighterType();
    }
}

TEST_F(MarchAITest, AtTheAttackerCapNoWaveGoesButTheNextTimeMovesOn) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(3, 12000, 10, 6));
    enemyAttackers(6);
    float first = ai.getNextWaveTime();
    EXPECT_EQ(nextWave(ai), 0);
    // A wave held back by the cap does not count, so the wave number stays while its time moves
    // on.
    EXPECT_EQ(ai.getWave(), 1);
    EXPECT_GE(ai.getNextWaveTime() - first, 10 - 1e-3f);
    // Clearing the alive flag is enough to free a place: the fighter need not leave the world's
    // list for the cap to drop below 6.
    world->getEnemyUnits()[0]->setAlive(false);   // five left
    EXPECT_GT(nextWave(ai), 0);
    EXPECT_EQ(ai.getWave(), 2);
}

TEST_F(MarchAITest, TheBossComesOnceAtItsTime) {
    const struct {
        const char* what;
        bool bossUnit;
        bool mapBoss;
        int giants;
        int bossFighters;
    } cases[] = {
        {"the giant when no unit is a boss", false, true, 1, 0},
        {"a boss unit before the giant", true, true, 0, 1},
        {"nothing on a map without a boss", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 0x10 added to 0x01 makes m1 the boss unit; with a single map fighter there is no m1
        // at all.
        if (c.bossUnit) mapFighters({{kFighterBloodA, 0x01}, {kFighterBloodS, 0x11}});
        else mapFighters({{kFighterBloodA, 0x01}});
        mapPtr->boss = c.mapBoss ? "giant" : "";
        // A size limit of 0 keeps the ordinary waves empty, so an "m1" in the record can only be
        // the boss. The boss time of 180000 is 180 seconds.
        RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(0, 8000, 10, 50, 180000));
        at(179.9f);
        ai.update(1.0f / 30);
        EXPECT_EQ(ai.giants, 0);
        EXPECT_FALSE(ai.isBossSent());
        at(180);
        ai.update(1.0f / 30);
        // Goes on for another 99 seconds of battle, in which a second boss would show up in the
        // counts.
        for (int i = 0; i < 100; ++i) {
            at(180 + i);
            ai.update(1.0f / 30);
        }
        // Holds in the third case too, where nothing came: the flag says that the boss time has
        // been dealt with, not that a boss exists.
        EXPECT_TRUE(ai.isBossSent());
        EXPECT_EQ(ai.giants, c.giants);
        EXPECT_EQ(std::count(ai.sent.begin(), ai.sent.end(), "m1"), c.bossFighters);
        gFighterManager.removeAllFighterType();
    }
}

TEST_F(MarchAITest, EmergencyBringsTheNextWaveCloserNineTimesInTen) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(3, 12000, 90));
    // Five own killers at the enemy station, few enemy killers: the check holds.
    FighterType* killer = type("own", kFighterBloodA, kFighterCanAttack);
    for (int i = 0; i < 5; ++i) register_(ProbeFighter::make(killer, 0, eng::Vec2(300.0f + 10 * i, 1900)));
    // The loop below tests the reaction and not the check, so the check has to hold before it
    // starts.
    ASSERT_TRUE(ai.emergencyCheck(nullptr));
    // The clock stays far before the wave at 1000, so no update in the loop sends a wave, which
    // would clear the pending flag.
    at(1);
    int shortened = 0;
    for (int i = 0; i < 200; ++i) {
        // Wave 1, next at 1000, last at 990: a gap of ten seconds, put back for every try.
        GameTestAccess::setWaves(ai, 1, 1000, 990);
        // A countdown of 0 makes the next small update look for an emergency at once.
        GameTestAccess::setEmergency(ai, 0, false);
        ai.update(0.01f);
        EXPECT_TRUE(ai.isEmergencyPending());
        float left = ai.getNextWaveTime() - 990;
        // A shortened gap keeps a fifth of its ten seconds, so the wave moves from 1000 to about
        // 992; otherwise it stays at 1000.
        if (left < 10) {
            ++shortened;
            EXPECT_NEAR(left, 10 * 0.19999999f, 1e-3f);
        }
    }
    // Nine in ten of 200 is 180. The lower bound is more than four standard deviations away, and
    // 200 out of 200 is next to impossible, so chance hardly ever fails the test.
    EXPECT_GT(shortened, 160);
    EXPECT_LT(shortened, 200);

    // A pending emergency is counted and cleared by the next wave.
    GameTestAccess::setWaves(ai, 1, 1, 0);
    // With 20 seconds left on the countdown no new look happens, so the count can only come from
    // the flag set here.
    GameTestAccess::setEmergency(ai, 20, true);
    int before = ai.getEmergencyCount();
    nextWave(ai);
    EXPECT_EQ(ai.getEmergencyCount(), before + 1);
    EXPECT_FALSE(ai.isEmergencyPending());
}

TEST_F(MarchAITest, EmergencyLooksEveryTwentySecondsAfterTheFirstThirty) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(0, 12000, 100));
    FighterType* killer = type("own", kFighterBloodA, kFighterCanAttack);
    for (int i = 0; i < 5; ++i) register_(ProbeFighter::make(killer, 0, eng::Vec2(300.0f + 10 * i, 1900)));
    // Stays below the first wave at 5, because a wave would clear the pending flag. Only the
    // deltas run the countdown: 29 of one second are too few, the thirtieth is enough.
    at(1);
    for (int i = 0; i < 29; ++i) ai.update(1);
    EXPECT_FALSE(ai.isEmergencyPending());
    ai.update(1);
    EXPECT_TRUE(ai.isEmergencyPending());
}

TEST_F(MarchAITest, AWaveWhoseUnitsAreNeverChosenEnds) {
    // Wave 100 and beyond, 100 of each sent and a strength far below zero: every chance is
    // below zero, so a pass chooses nothing.
    mapFighters({{kFighterBloodA, 0x01}, {kFighterBloodS, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(4, 8000, -100000));
    GameTestAccess::setWaves(ai, 150, 5, 0);
    EXPECT_EQ(nextWave(ai), 0);
    // A wave that chooses nobody is still over and counted, unlike one held back by the cap.
    EXPECT_EQ(ai.getWave(), 151);
    // Units without the killer flag are never sent at all.
    gFighterManager.removeAllFighterType();
    mapFighters({{kFighterBloodA, 0x00}});
    RecordingAI& idle = makeAI(GameMap::kTypeFinite, arg(4));
    EXPECT_EQ(nextWave(idle), 0);
}

TEST_F(MarchAITest, EarlyWavesFavourTheFirstUnits) {
    mapFighters({{kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeFinite, arg(3, 8000, 0));
    for (int wave = 0; wave < 40; ++wave) nextWave(ai);
    std::map<std::string, int> counts;
    for (const std::string& name : ai.sent) ++counts[name];
    EXPECT_GT(counts["m0"], counts["m3"]);
    // Finite waves keep a tally per unit, and the tallies together must equal what was really
    // sent.
    int total = 0;
    for (const MarchAI::Unit& unit : ai.units()) total += unit.spawned;
    EXPECT_EQ(total, static_cast<int>(ai.sent.size()));
}

TEST_F(MarchAITest, EndlessWalksTheUnitsAndWrapsToTwoThirds) {
    mapFighters({{kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}, {kFighterBloodA, 0x01},
                 {kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}, {kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(6, 20000));
    // Index 5 is the last of six units and has one wave left, so this wave moves the index past
    // the end and it wraps to 4, with two or three waves to spend there.
    GameTestAccess::setSpawnIndex(ai, 5, 1);
    nextWave(ai);
    EXPECT_EQ(ai.getSpawnIndex(), 4) << "int(6 x 0.6666667)";
    EXPECT_GE(ai.getWavesLeft(), 2);
    EXPECT_LE(ai.getWavesLeft(), 3);
    // In the middle of the list the same step just goes from 2 to 3.
    GameTestAccess::setSpawnIndex(ai, 2, 1);
    size_t before = ai.sent.size();
    nextWave(ai);
    EXPECT_EQ(ai.getSpawnIndex(), 3);
    ASSERT_GT(ai.sent.size(), before);
    EXPECT_EQ(ai.sent[before], "m2") << "a wave starts at the spawn index";
    for (const MarchAI::Unit& unit : ai.units()) EXPECT_EQ(unit.spawned, 0) << "endless waves count nothing";
}

TEST_F(MarchAITest, EndlessGapsShrinkWithTime) {
    const struct {
        float t;
        // At 10000 the interval is ten seconds, so 0.75 to 1.0 at second 100 means 7.5 to 10
        // seconds, and 0.18 to 0.24 at second 1000 means 1.8 to 2.4.
        float low, high;   // the gap as a share of the interval
    } cases[] = {{100, 0.75f, 1.0f}, {200, 0.60f, 0.74f}, {300, 0.40f, 0.56f},
                 {500, 0.30f, 0.38f}, {800, 0.26f, 0.30f}, {1000, 0.18f, 0.24f}};
    for (const auto& c : cases) {
        mapFighters({{kFighterBloodA, 0x01}});
        RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(2, 10000));
        for (int i = 0; i < 50; ++i) {
            // A burst time far in the future keeps bursts, which have gaps of their own, out of
            // the measurement.
            GameTestAccess::setBurst(ai, false, 0, 1e9f);
            // Each wave pushes the next time on, so it is put back to the moment under test before
            // each sample.
            GameTestAccess::setWaves(ai, 1, c.t, c.t);
            nextWave(ai);
            float share = (ai.getNextWaveTime() - c.t) / 10;
            EXPECT_GE(share, c.low - 1e-4f) << c.t;
            EXPECT_LT(share, c.high) << c.t;
        }
        gFighterManager.removeAllFighterType();
    }
}

TEST_F(MarchAITest, EndlessAtTheCapWaitsFourSeconds) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(3, 10000, 10, 2));
    enemyAttackers(2);
    EXPECT_EQ(nextWave(ai), 0);
    // The wave due at 5 is put off to 5 + 4 = 9, whatever the interval.
    EXPECT_FLOAT_EQ(ai.getNextWaveTime(), 9);
    EXPECT_EQ(ai.getWave(), 1);
}

TEST_F(MarchAITest, EndlessWavesGrowAfterFourMinutes) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(8, 10000));
    std::set<int> early, late;
    for (int i = 0; i < 200; ++i) {
        GameTestAccess::setBurst(ai, false, 0, 1e9f);
        // Seconds 200 and 300 lie on either side of the four minutes: a limit of 8 gives 1 to 7
        // before and 4 to 7 after.
        GameTestAccess::setWaves(ai, 1, 200, 200);
        early.insert(nextWave(ai));
        GameTestAccess::setWaves(ai, 1, 300, 300);
        late.insert(nextWave(ai));
    }
    // The set is sorted, so its two ends are the smallest and the largest wave seen.
    EXPECT_EQ(*early.begin(), 1);
    EXPECT_EQ(*early.rbegin(), 7);
    EXPECT_EQ(*late.begin(), 4) << "from half the limit";
    EXPECT_EQ(*late.rbegin(), 7);
}

TEST_F(MarchAITest, EndlessGrowthAfterFifteenMinutesAndBursts) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(3, 10000));
    // The first burst is set far beyond second 1000, so both waves here are ordinary ones and
    // grow.
    GameTestAccess::setBurst(ai, false, 0, 5000);
    GameTestAccess::setWaves(ai, 1, 1000, 1000);
    nextWave(ai);
    EXPECT_EQ(ai.getHpGrowth(), 14);
    EXPECT_EQ(ai.getAttackGrowth(), 11);
    GameTestAccess::setWaves(ai, 1, 1000, 1000);
    nextWave(ai);
    EXPECT_EQ(ai.getHpGrowth(), 28) << "the growth adds up";
    EXPECT_EQ(ai.getAttackGrowth(), 22);

    // The burst time reached: four or five quick waves, without growth, then normal gaps.
    GameTestAccess::setBurst(ai, false, 0, 1000);
    GameTestAccess::setWaves(ai, 1, 1000, 1000);
    nextWave(ai);
    ASSERT_TRUE(ai.isBurstMode());
    int bursts = ai.getBurstWavesLeft();
    EXPECT_TRUE(bursts == 4 || bursts == 5);
    EXPECT_GE(ai.getNextBurstTime(), 1160);
    EXPECT_LT(ai.getNextBurstTime(), 1260);
    // Read after the wave that started the burst, so only the waves inside it are judged.
    int growth = ai.getHpGrowth();
    int quick = 0;
    while (ai.isBurstMode()) {
        float t = ai.getNextWaveTime();
        nextWave(ai);
        float gap = ai.getNextWaveTime() - t;
        // The wave that ends the burst already has an ordinary gap and is not counted, so a burst
        // of 4 gives 3 quick gaps.
        if (ai.isBurstMode()) {
            ++quick;
            // Exact comparison works because the times start at 1000 and move by whole seconds,
            // which a float holds exactly.
            EXPECT_TRUE(gap == 1 || gap == 2) << gap;
        } else {
            EXPECT_GT(gap, 1.7f) << "back to the interval's share";
        }
        // Ends the test if burst mode never switches off, which would otherwise loop forever.
        ASSERT_LT(quick, 10);
    }
    EXPECT_EQ(quick, bursts - 1);
    EXPECT_EQ(ai.getHpGrowth(), growth) << "no growth during a burst";
}

TEST_F(MarchAITest, EndlessWithoutUnitsSendsNothing) {
    mapFighters({{kFighterGatherer, 0x0c}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(4, 10000));
    EXPECT_TRUE(ai.units().empty());
    // No map fighters were attackers, so the AI was never reset: the first wave is at 0 s.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(nextWave(ai), 0);
}

TEST_F(MarchAITest, ResetStartsARunAfreshBurstsIncluded) {
    mapFighters({{kFighterBloodA, 0x01}});
    RecordingAI& ai = makeAI(GameMap::kTypeEndless, arg(3, 10000));
    // Burst, waves and growth are all moved away from their starting values first, so a field that
    // reset leaves alone is noticed.
    GameTestAccess::setBurst(ai, true, 3, 5);
    GameTestAccess::setWaves(ai, 40, 700, 690);
    GameTestAccess::setGrowth(ai, 30, 20);
    ai.reset();
    EXPECT_EQ(ai.getWave(), 1);
    EXPECT_FALSE(ai.isBurstMode());
    EXPECT_EQ(ai.getBurstWavesLeft(), 0);
    EXPECT_FLOAT_EQ(ai.getNextWaveTime(), 5);
    // The last wave time starts equal to the next one, not at 0.
    EXPECT_FLOAT_EQ(ai.getLastWaveTime(), 5);
    EXPECT_EQ(ai.getHpGrowth(), 0);
    EXPECT_EQ(ai.getAttackGrowth(), 0);
    EXPECT_GE(ai.getNextBurstTime(), 110);
    EXPECT_LT(ai.getNextBurstTime(), 130);
    EXPECT_FALSE(ai.isBossSent());
}

} // namespace
