// The judge's awards as tables: finite wins and losses, the replay factor, level bonuses
// and medals, endless awards with their bonus, and the endless fragment reward.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "Classes/Model/SaveTestFixture.h"
#include "Game/Game.h"
#include "Game/GameJudge.h"
#include "Map/GameMap.h"
#include "Map/MapCondition.h"
#include "Model/GalaxyManager.h"

namespace {

// Default award terms for the finite tables: kills and losses are the limits the run is measured
// against, the bases are paid flat, and each tune multiplies the distance from its limit. A table
// row that writes {} gets exactly these numbers, so changing a default shifts the expected awards
// below.
struct Award {
    int kills = 10, kill_base_award = 20, kill_tune = 2;
    int losses = 5, loss_base_award = 15, loss_tune = 3;
    int clearance_time = 180, time_base_award = 10, time_tune = 1;
};

// Builds a map that owns its award. The values are copied out of a, so editing a afterwards does
// not touch a map already made. The endless type uses galaxy 100, which must match the endless
// galaxy registered in JudgeSaveTest::SetUp. initCollect is the number of units the run starts
// with, so a run needs more than that joined to have built something.
std::unique_ptr<GameMap> makeMap(int type, const Award& a, int initCollect = 2) {
    auto map = std::make_unique<GameMap>();
    map->type = type;
    map->galaxy = type == GameMap::kTypeEndless ? 100 : 1;
    map->stage = type == GameMap::kTypeEndless ? 0 : 3;
    map->init_collect = initCollect;
    auto award = std::make_unique<MapAward>();
    award->kills = a.kills;
    award->kill_base_award = a.kill_base_award;
    award->kill_tune = a.kill_tune;
    award->losses = a.losses;
    award->loss_base_award = a.loss_base_award;
    award->loss_tune = a.loss_tune;
    award->clearance_time = a.clearance_time;
    award->time_base_award = a.time_base_award;
    award->time_tune = a.time_tune;
    map->setAward(std::move(award));
    return map;
}

// The order of texts matters: the first becomes bonus1, the second bonus2 and the third bonus3. In
// the texts, "10v" is a flat amount and "50%" a share of the time, kill and loss awards together.
void addBonuses(GameMap& map, const std::vector<std::string>& texts) {
    auto group = std::make_unique<LevelBonusGroup>();
    for (const std::string& text : texts) group->addBonus(MapCondition::parseLevelBonusText(text));
    map.setLevelBonuses(std::move(group));
}

// What a run ended with. The tables fill it by position, so {12, 2, 5, 150} means 12 kills, 2
// losses, 5 units joined and 150 seconds, with won left at true. The default of 2 joined equals
// makeMap's default initCollect, which counts as nothing built.
struct Outcome {
    unsigned kills = 0, losses = 0;
    int joined = 2;
    int time = 0;
    bool won = true;
};

// Writes the counters straight into the judge, in place of a played battle. It leaves replay, the
// fragment fields and endlessBonus alone, so a judge used for several runs keeps those between
// calls.
void play(GameJudge& judge, const Outcome& run) {
    judge.kills = run.kills;
    judge.losses = run.losses;
    judge.unitsJoined = run.joined;
    judge.battleTime = run.time;
    judge.won = run.won;
}

// Each award is its base plus tune times the margin. The first row gives time 10 + 1 x (180 - 150)
// = 40, kills 20 + 2 x (12 - 10) = 24 and losses 15 + 3 x (5 - 2) = 24. Past the time or loss
// limit the margin is dropped but the base stays, while zero kills or no unit beyond the initial
// ones pays nothing for that part.
TEST(GameJudgeTest, FiniteWinAwards) {
    const struct Case {
        const char* what;
        Award award;
        Outcome run;
        int time, kill, loss;
    } cases[] = {
        {"under the clearance time", {}, {12, 2, 5, 150}, 40, 24, 24},
        {"over the clearance time", {}, {12, 2, 5, 200}, 10, 24, 24},
        {"exactly on time, no extra kills", {}, {10, 2, 5, 180}, 10, 20, 24},
        {"no kills at all", {}, {0, 2, 5, 100}, 90, 0, 24},
        {"losses beyond the limit", {}, {11, 7, 5, 100}, 90, 22, 15},
        {"only the initial collectors", {}, {11, 0, 2, 100}, 90, 22, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameJudge judge;
        auto map = makeMap(GameMap::kTypeFinite, c.award);
        play(judge, c.run);
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.timeAward, c.time);
        EXPECT_EQ(judge.killAward, c.kill);
        EXPECT_EQ(judge.lossAward, c.loss);
        EXPECT_EQ(judge.gems, c.time + c.kill + c.loss);
        EXPECT_EQ(judge.getMedalResult(), 0) << "a map without bonuses gives no medal";
    }
}

// A loss pays no bases, only half the tuned amounts, cut to whole gems. The first row gives (180 -
// 60) x 3 / 2 = 180 for time and 7 x 5 / 2 = 17 for kills; in the last row both halves of 1 become
// 0.
TEST(GameJudgeTest, FiniteLossPaysHalfTunedTimeAndKills) {
    const struct {
        int clearance, time, timeTune;
        // Unsigned like Outcome::kills, because the braces in the play() call below do not accept
        // a narrowing conversion from an int variable.
        unsigned kills;
        int killTune;
        int wantTime, wantKill;
    } cases[] = {
        {180, 60, 3, 7, 5, 180, 17},
        {180, 240, 3, 0, 5, 90, 0},   // past the clearance time: the distance counts
        {180, 181, 1, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Award a;
        a.clearance_time = c.clearance;
        a.time_tune = c.timeTune;
        a.kill_tune = c.killTune;
        GameJudge judge;
        auto map = makeMap(GameMap::kTypeFinite, a);
        play(judge, {c.kills, 4, 9, c.time, false});
        // The condition holds for every kill count, so a zero bonus can only come from the battle
        // being lost.
        addBonuses(*map, {"+Gem:10v:@Kill>=0"});
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.timeAward, c.wantTime);
        EXPECT_EQ(judge.killAward, c.wantKill);
        EXPECT_EQ(judge.lossAward, 0);
        EXPECT_EQ(judge.bonus1, 0) << "a lost battle pays no bonus";
        EXPECT_EQ(judge.gems, c.wantTime + c.wantKill);
        EXPECT_EQ(judge.getMedalResult(), 0);
    }
}

// A medal goes with each bonus that paid gems, not with each condition met. In the "not gems" row
// the first and third conditions hold but name other currencies, so only the flat 10 counts and
// the result is one medal.
TEST(GameJudgeTest, LevelBonusesPayGemsAndCountAsMedals) {
    const struct Case {
        const char* what;
        std::vector<std::string> bonuses;
        Outcome run;
        int b1, b2, b3, medals;
    } cases[] = {
        // base: time 10 + 1 x 30 = 40 at 150 s, kills 20 + 2 x 2 = 24, losses 15 + 3 x 5 = 30 -> 94
        {"all three", {"+Gem:50%:$Ruin", "+Gem:10v:@Time<=150", "+Gem:5v:@Kill>=12"}, {12, 0, 5, 150}, 47, 10, 5, 3},
        {"conditions not met", {"+Gem:50%:$Ruin", "+Gem:10v:@Time<100", "+Gem:5v:@Loss=1"}, {12, 0, 5, 150}, 47, 0, 0, 1},
        {"not gems", {"+Diamond:50%:$Ruin", "+Gem:10v:@Time<=150", "+Energy:5v:@Kill>=12"}, {12, 0, 5, 150}, 0, 10, 0, 1},
        {"a percent of a tiny base", {"+Gem:50%:$Ruin"}, {0, 0, 2, 500}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameJudge judge;
        Award a;
        // The row is picked by its text, so renaming it means changing this too. At 500 s with no
        // kills and nothing built, the awards come to the time base alone; with that set to 1,
        // half of it is cut to 0 and no medal is given.
        if (std::string(c.what) == "a percent of a tiny base") a.time_base_award = 1;
        auto map = makeMap(GameMap::kTypeFinite, a);
        addBonuses(*map, c.bonuses);
        play(judge, c.run);
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.bonus1, c.b1);
        EXPECT_EQ(judge.bonus2, c.b2);
        EXPECT_EQ(judge.bonus3, c.b3);
        EXPECT_EQ(judge.gems, judge.timeAward + judge.killAward + judge.lossAward + c.b1 + c.b2 + c.b3);
        EXPECT_EQ(judge.getMedalResult(), c.medals);
    }
}

// Bonus conditions take their numbers from one global counters pointer. Constructing a judge
// points it at that judge, and destroying the judge sets it to null.
TEST(GameJudgeTest, LevelBonusesReadTheJudgeWhileItLives) {
    const ConditionCounters* before = ConditionExam::getCounters();
    {
        GameJudge judge;
        EXPECT_EQ(ConditionExam::getCounters(), &judge);
        judge.kills = 12;
        auto bonus = MapCondition::parseLevelBonusText("+Gem:5v:@Kill>=12");
        // The judge has exactly 12 kills, so the condition passes only if it reads this judge's
        // counters.
        EXPECT_TRUE(ConditionExam::testCondition(&bonus->condition));
    }
    EXPECT_EQ(ConditionExam::getCounters(), nullptr);
    // The destructor leaves null instead of the previous pointer, so the test puts the old one
    // back for whatever runs after it.
    ConditionExam::setCounters(before);
}

// Runs under two minutes or with nothing built pay nothing. Short of the clearance time the bases
// are scaled, so 60 % of 10, 20 and 15 is 6, 12 and 9. Past it the margins count as in a finite
// win: at 700 s, 10 + 1 x 100 = 110, with 50 kills 20 + 2 x 40 = 100, and with 1 loss 15 + 3 x 4 =
// 27.
TEST(GameJudgeTest, EndlessAwards) {
    const struct Case {
        const char* what;
        Outcome run;
        int time, kill, loss, bonus;
    } cases[] = {
        // clearance 600; bases 10, 20, 15; tunes 1, 2, 3; award kills 10, losses 5
        {"60 % at 555 s", {8, 5, 9, 555}, 6, 12, 9, 0},
        {"just short of the clearance", {8, 5, 9, 595}, 10, 20, 15, 0},
        {"less than two minutes", {30, 0, 9, 119}, 0, 0, 0, 0},
        {"nothing built", {30, 0, 2, 700}, 0, 0, 0, 0},
        {"past the clearance time", {50, 1, 9, 700}, 110, 100, 27, 45},
        {"p at or below 0 keeps the bases", {8, 5, 9, 121}, 10, 20, 15, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Award a;
        a.clearance_time = 600;
        GameJudge judge;
        auto map = makeMap(GameMap::kTypeEndless, a);
        play(judge, c.run);
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.timeAward, c.time);
        EXPECT_EQ(judge.killAward, c.kill);
        EXPECT_EQ(judge.lossAward, c.loss);
        EXPECT_FLOAT_EQ(judge.endlessBonus, static_cast<float>(c.bonus));
        int sum = c.time + c.kill + c.loss;
        // The bonus is a percentage on top of the sum, cut to whole gems: 237 x 1.45 = 343.65
        // gives 343.
        int want = c.bonus > 0 ? static_cast<int>(sum * (c.bonus * 0.01f + 1)) : sum;
        EXPECT_EQ(judge.gems, want);
    }
}

// One judge serves all three runs on purpose, since the last step checks that an earlier bonus is
// cleared.
TEST(GameJudgeTest, EndlessBonusWithoutDivisorsAndNotCarriedOver) {
    Award a;
    a.clearance_time = 600;
    a.kills = 0;   // the award names no kill target
    GameJudge judge;
    auto map = makeMap(GameMap::kTypeEndless, a);
    play(judge, {0, 0, 9, 700});
    judge.calcAwards(map.get());
    // 700 x (1/600) x 0.0016666668 x 300 < 1: no bonus, and no NaN from 0 / 0.
    EXPECT_FLOAT_EQ(judge.endlessBonus, 0);
    EXPECT_FALSE(std::isnan(judge.endlessBonus));

    // The first map keeps its own copy of the award, so these changes reach only the map built
    // next.
    a.clearance_time = 0;
    a.kills = 10;
    auto noClearance = makeMap(GameMap::kTypeEndless, a);
    play(judge, {50, 0, 9, 700});
    judge.calcAwards(noClearance.get());
    EXPECT_FLOAT_EQ(judge.endlessBonus, 45) << "the time term adds 0, the kills still count";

    // A restarted run that earns nothing does not show the last run's bonus.
    play(judge, {0, 0, 9, 60});
    judge.calcAwards(noClearance.get());
    EXPECT_EQ(judge.gems, 0);
    EXPECT_FLOAT_EQ(judge.endlessBonus, 0);
}

// Runs the judge against a real save and a small galaxy list of its own: three galaxies of 10
// stages each, so galaxy 2 stage 10 is the 20th stage overall, plus endless galaxy 100 with three
// fragment drops. The global manager is swapped out for the test and put back in TearDown.
class JudgeSaveTest : public savetest::SaveDatabaseTest {
protected:
    void SetUp() override {
        SaveDatabaseTest::SetUp();
        start(gData);
        saved = gGalaxyManager;
        gGalaxyManager = new GalaxyManager();
        for (int g = 1; g <= 3; ++g) {
            auto galaxy = std::make_unique<GalaxyData>(g, "g" + std::to_string(g));
            galaxy->stages = 10;
            gGalaxyManager->addGalaxy(std::move(galaxy));
        }
        auto hole = std::make_unique<GalaxyData>(100, "hole");
        hole->endless = EndlessConfig{};
        hole->endless->drops = {{100, 5}, {200, 5}, {300, 5}};
        gGalaxyManager->addGalaxy(std::move(hole));
        // Called after the last addGalaxy, so that the count covers the whole list.
        gGalaxyManager->countGalaxy();
    }
    void TearDown() override {
        delete gGalaxyManager;
        gGalaxyManager = saved;
        gData.close();
        SaveDatabaseTest::TearDown();
    }
    // Stages 1..last of the galaxy won with one medal, the galaxy current.
    static void cleared(int galaxy, int last) {
        for (int s = 1; s <= last; ++s) gData.unlockGalaxy(galaxy, s, 1);
        gData.setCurrentGalaxy(galaxy);
    }
    GalaxyManager* saved = nullptr;
};

// The uncut awards are 10 + 33 = 43, 20 + 6 = 26 and 15 + 12 = 27. A factor of 0.2 makes them 8.6,
// 5.2 and 5.4, each cut down separately to 8, 5 and 5. The rows share one save, so progress builds
// up from row to row and their order matters.
TEST_F(JudgeSaveTest, ReplayingAnEarlierStageCutsTheAwards) {
    const struct {
        int clearedGalaxy, clearedStage, galaxy, stage;
        int time, kill, loss;   // of 43, 26 and 27
    } cases[] = {
        {1, 10, 1, 3, 8, 5, 5},     // the 3rd stage with the 10th cleared: 1 - 8 x 0.1
        {2, 10, 1, 1, 4, 2, 2},     // the 1st with the 20th cleared: at least 0.1
        {3, 4, 3, 4, 43, 26, 27},   // the furthest stage itself
    };
    for (const auto& c : cases) {
        cleared(c.clearedGalaxy, c.clearedStage);
        GameJudge judge;
        auto map = makeMap(GameMap::kTypeFinite, {});
        map->galaxy = c.galaxy;
        map->stage = c.stage;
        play(judge, {13, 1, 5, 147});
        // Set by hand because reset(), which looks the flag up, is not called here.
        judge.replay = 1;
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.timeAward, c.time) << c.stage;
        EXPECT_EQ(judge.killAward, c.kill);
        EXPECT_EQ(judge.lossAward, c.loss);
        EXPECT_EQ(judge.gems, c.time + c.kill + c.loss);
    }
}

TEST_F(JudgeSaveTest, ResetZeroesTheRunAndLooksUpReplay) {
    Game world;
    // reset() takes no map, so the stage it looks up, galaxy 1 stage 3 from makeMap, has to be
    // reachable through the global game.
    gGame = &world;
    GameTestAccess::setMap(world, makeMap(GameMap::kTypeFinite, {}));
    GameJudge judge;
    play(judge, {5, 5, 5, 5});
    judge.fragmentId = 200;
    judge.fragmentCount = 2;
    judge.endlessBonus = 7;
    judge.reset();
    EXPECT_EQ(judge.kills, 0u);
    EXPECT_EQ(judge.losses, 0u);
    EXPECT_EQ(judge.unitsJoined, 0);
    EXPECT_EQ(judge.battleTime, 0);
    EXPECT_FALSE(judge.won);
    EXPECT_EQ(judge.replay, 0) << "stage 1-3 has no score yet";
    EXPECT_EQ(judge.fragmentId, 200) << "the fragment reward is kept";
    EXPECT_EQ(judge.fragmentCount, 2);
    gData.unlockGalaxy(1, 3, 2);
    judge.reset();
    EXPECT_EQ(judge.replay, 1);
    gData.unlockGalaxy(1, 3, 0);
    judge.reset();
    EXPECT_EQ(judge.replay, 0) << "a stage won without a medal is no replay";
    // world is a local, so the global must not outlive it.
    gGame = nullptr;
}

// The count is that of the last time threshold reached, and reaching it exactly is enough: 60 s
// gives 1, 400 s lies between 300 and 600 and gives 2, and 5000 s stays at the top count of 3.
TEST_F(JudgeSaveTest, EndlessFragmentRewardByTimeHeld) {
    const struct {
        int time;
        int count;
    } cases[] = {{400, 2}, {30, 0}, {60, 1}, {600, 3}, {5000, 3}};
    for (const auto& c : cases) {
        GameJudge judge;
        auto map = makeMap(GameMap::kTypeEndless, {});
        auto reward = std::make_unique<FragmentReward>();
        // Flat pairs of seconds held and fragment count, in ascending time; pairCount is 3 for
        // these six numbers.
        int values[6] = {60, 1, 300, 2, 600, 3};
        std::copy(values, values + 6, reward->values);
        reward->pairCount = 3;
        map->getAward()->fragments = std::move(reward);
        // Only the 2 initial units joined, so the fragment reward is seen to depend on the time
        // held and not on having built something.
        play(judge, {0, 0, 2, c.time});
        // A fixed seed makes the draw repeat from run to run, though the check below accepts
        // either possible id.
        srand48(7);
        judge.calcAwards(map.get());
        EXPECT_EQ(judge.fragmentCount, c.count) << c.time;
        if (c.count > 0) {
            // One of the first two of the three drop entries; the last is never drawn.
            EXPECT_TRUE(judge.fragmentId == 100 || judge.fragmentId == 200) << judge.fragmentId;
        } else {
            EXPECT_EQ(judge.fragmentId, -1) << "kept as it was";
        }
    }
}

} // namespace
