// The campaign played on the real package by scripted players: the first stage won by a
// player who builds sensibly and lost by one who builds nothing, each with the result the
// save keeps; galaxy 1 won stage after stage as a campaign goes (the fighters each stage
// unlocks, the gems of each win spent in the hangar); and the enemy pressing harder from
// stage to stage and galaxy to galaxy.
//
// The disabled tests at the end are the tuning tables; run them with
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='CampaignTest.DISABLED_*'
// (CAMPAIGN_STAGES, CAMPAIGN_LEVEL, CAMPAIGN_SEEDS and CAMPAIGN_VERBOSE choose what they play).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CampaignFixture.h"
#include "Classes/Model/EventRecorder.h"
#include "GameObject/Giant.h"

using namespace campaign;

namespace {

constexpr float kCap = 900;   // seconds of battle time: a stalemate ends there
constexpr long kSeed = 20250101;

int savedLevel(int fighterId) {
    int level = 0;
    return gData.getFighterLevel(fighterId, level) ? level : 0;
}

TEST_F(CampaignTest, ASensiblePlayerWinsTheFirstStageWithTheStartingFighters) {
    EventRecorder events;
    events.listen({kEventWin, kEventStageUnlocked});
    ASSERT_TRUE(startBattle(1, 1, kSeed));
    ASSERT_EQ(world->fighterSlotCount(), 2) << "a first start has the collector and the gun fighter";
    EXPECT_EQ(world->getFighterSlot(1)->getType()->id, 1);
    EXPECT_EQ(world->getFighterSlot(2)->getType()->id, 21);
    EXPECT_EQ(world->getFighterSlot(1)->getLevel(), 1);
    EXPECT_EQ(world->getFighterSlot(2)->getLevel(), 1);
    ASSERT_NE(world->getCaptain(), nullptr);
    EXPECT_EQ(world->getCaptain()->getId(), 1);

    SensiblePlayer player;
    BattleResult r = run(player, kCap);
    ASSERT_TRUE(r.won) << "after " << r.seconds << " s, " << r.kills << " kills, " << r.losses << " losses";
    EXPECT_EQ(r.enemyCoresLeft, 0);
    EXPECT_EQ(r.ownCoresLeft, 5);
    EXPECT_GT(r.joined, 2) << "it built";
    EXPECT_GE(r.medals, 1) << "destroying the base is a medal";

    // The saved result: the stage's medals, the next stage open, nothing else.
    EXPECT_EQ(gData.getStageScore(1, 1), r.medals);
    EXPECT_TRUE(gData.isStageUnlocked(1, 2));
    EXPECT_EQ(gData.getStageScore(1, 2), -1) << "open, not yet won";
    EXPECT_EQ(gData.getStageScore(1, 3), Data::kStageLocked);
    int galaxy = 0;
    ASSERT_TRUE(gData.getCurrentGalaxy(galaxy));
    EXPECT_EQ(galaxy, 1);
    ASSERT_EQ(events.count(kEventWin), 1);
    EXPECT_EQ(events.entries[0].data, (std::vector<int>{1, 1, r.medals, 0}));
    ASSERT_EQ(events.count(kEventStageUnlocked), 1);
    EXPECT_EQ(events.entries[1].data, (std::vector<int>{1, 2}));
}

TEST_F(CampaignTest, APlayerWhoBuildsNothingLosesTheFirstStage) {
    EventRecorder events;
    events.listen({kEventWin, kEventStageUnlocked});
    IdlePlayer player;
    BattleResult r = play(1, 1, player, kCap, kSeed);
    ASSERT_TRUE(r.ended) << "a core fell before " << kCap << " s";
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.ownCoresLeft, 0);
    EXPECT_EQ(r.joined, world->getMap()->init_collect) << "only the map's collectors flew";
    EXPECT_EQ(r.kills, 0);
    EXPECT_EQ(r.medals, 0);

    // A lost stage saves nothing: still open and unwon, the next one still locked.
    EXPECT_EQ(gData.getStageScore(1, 1), -1);
    EXPECT_FALSE(gData.isStageUnlocked(1, 2));
    EXPECT_EQ(events.count(kEventWin), 0);
    EXPECT_EQ(events.count(kEventStageUnlocked), 0);
}

TEST_F(CampaignTest, GalaxyOneIsWonStageAfterStageAsTheCampaignGoesOn) {
    std::string table;
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE("stage 1-" + std::to_string(stage));
        ASSERT_TRUE(gData.isStageUnlocked(1, stage));
        const std::string roster = levels();
        BattleResult r;
        int tries = 0;
        // A player who loses tries again, at most twice more.
        while (tries < 3 && !r.won) {
            SensiblePlayer player;
            r = play(1, stage, player, kCap, kSeed + 7919 * tries++);
        }
        char line[160];
        std::snprintf(line, sizeof line, "1-%-2d tries %d, won in %3.0f s, kills %2d, losses %2d, medals %d, fighters %s\n",
                      stage, tries, r.seconds, r.kills, r.losses, r.medals, roster.c_str());
        table += line;
        ASSERT_TRUE(r.won) << table;
        EXPECT_EQ(gData.getStageScore(1, stage), r.medals);
        EXPECT_TRUE(r.resultShown);
        upgradeInHangar();
    }
    std::printf("%s", table.c_str());
    for (int stage = 1; stage <= 10; ++stage) EXPECT_GE(gData.getStageScore(1, stage), 1) << stage;
    EXPECT_TRUE(gData.isStageUnlocked(2, 1)) << "the next galaxy opens";
    int galaxy = 0;
    ASSERT_TRUE(gData.getCurrentGalaxy(galaxy));
    EXPECT_EQ(galaxy, 2);
    for (int id : {41, 61, 81}) EXPECT_GE(savedLevel(id), 1) << "fighter " << id << " joined on the way";
    EXPECT_GT(savedLevel(21), 1) << "the gems were spent";
}

TEST_F(CampaignTest, TheEnemyPressesHarderFromStageToStage) {
    // The fighters of a first start, which win the first stage, lose the galaxy's last.
    SensiblePlayer player;
    BattleResult r = play(1, 10, player, kCap, kSeed);
    EXPECT_FALSE(r.won) << "won in " << r.seconds << " s with the collector and the gun fighter at level 1";

    // A player who builds nothing holds out less long at the end of each galaxy.
    const std::pair<int, int> stages[] = {{1, 1}, {1, 10}, {2, 10}, {3, 10}};
    float last = kCap;
    for (auto [g, s] : stages) {
        SCOPED_TRACE(std::to_string(g) + "-" + std::to_string(s));
        IdlePlayer idle;
        r = play(g, s, idle, kCap, kSeed);
        ASSERT_TRUE(r.ended && !r.won);
        EXPECT_LT(r.seconds, last);
        last = r.seconds;
    }
}

// Prints the battle every ten seconds while another player plays.
class Narrator : public Player {
public:
    explicit Narrator(Player& inner) : inner_(inner) {}
    void act(Game& world) override {
        inner_.act(world);
        float t = world.getGameTime();
        if (t < next_) return;
        next_ += 10;
        unsigned ownCore = 0, enemyCore = 0;
        for (GameObj* u : world.getOwnUnits())
            if (u->getKind() == GameObj::kKindCore) ownCore = u->getHp();
        for (GameObj* u : world.getEnemyUnits())
            if (u->getKind() == GameObj::kKindCore) enemyCore = u->getHp();
        if (Giant* giant = world.getGiant()) std::printf("  giant hp %d at %.0f,%.0f\n", giant->getHp(), giant->position().x, giant->position().y);
        std::printf("  t=%4.0f money=%4d own c%d a%d s%d g%d r%d | enemy a%d s%d g%d r%d | cores %u/%u | kills %u losses %u\n", t,
                    world.getMoney(), liveFighters(world, 0, 0), liveFighters(world, 0, 1), liveFighters(world, 0, 2),
                    liveFighters(world, 0, 3), liveFighters(world, 0, 4), liveFighters(world, 1, 1),
                    liveFighters(world, 1, 2), liveFighters(world, 1, 3), liveFighters(world, 1, 4), ownCore, enemyCore,
                    gGameJudge->kills, gGameJudge->losses);
    }

private:
    Player& inner_;
    float next_ = 0;
};

// Tuning table: each stage of CAMPAIGN_STAGES ("1-1,1-2,..."; galaxy 1 by default) with
// the fighters a player has on reaching it, at level CAMPAIGN_LEVEL (1), for
// CAMPAIGN_SEEDS seeds (3): how often the sensible and the idle player win, in how long,
// with how many kills and losses.
TEST_F(CampaignTest, DISABLED_Report) {
    const char* env = std::getenv("CAMPAIGN_STAGES");
    std::string stages = env ? env : "1-1,1-2,1-3,1-4,1-5,1-6,1-7,1-8,1-9,1-10";
    int seeds = std::getenv("CAMPAIGN_SEEDS") ? std::atoi(std::getenv("CAMPAIGN_SEEDS")) : 3;
    // A level of 0 is the level a player reaches by spending the gems of earlier stages.
    int fixedLevel = std::getenv("CAMPAIGN_LEVEL") ? std::atoi(std::getenv("CAMPAIGN_LEVEL")) : 0;
    size_t pos = 0;
    while (pos < stages.size()) {
        size_t comma = stages.find(',', pos);
        std::string item = stages.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? stages.size() : comma + 1;
        int g = 0, s = 0;
        if (std::sscanf(item.c_str(), "%d-%d", &g, &s) != 2) continue;
        int level = fixedLevel > 0 ? fixedLevel : 1 + (10 * (g - 1) + s - 1) / 4;
        loadoutFor(g, s, level);
        for (int who = 0; who < 2; ++who) {
            int wins = 0;
            float winTime = 0, endTime = 0;
            int kills = 0, losses = 0, joined = 0, medals = 0;
            for (int seed = 0; seed < seeds; ++seed) {
                SensiblePlayer sensible;
                IdlePlayer idle;
                Player& p = who == 0 ? static_cast<Player&>(sensible) : idle;
                Narrator narrator(p);
                BattleResult r = play(g, s, std::getenv("CAMPAIGN_VERBOSE") ? static_cast<Player&>(narrator) : p, 900,
                                      1000 + 7919 * seed);
                wins += r.won;
                if (r.won) winTime += r.seconds, medals += r.medals;
                endTime += r.seconds;
                kills += r.kills;
                losses += r.losses;
                joined += r.joined;
            }
            std::printf("%d-%-2d L%-2d %-8s wins %d/%d  won in %4.0f s  ended %4.0f s  kills %5.1f  losses %5.1f  "
                        "joined %5.1f  medals %.1f\n",
                        g, s, level, who == 0 ? "sensible" : "idle", wins, seeds, wins ? winTime / wins : 0,
                        endTime / seeds, kills / float(seeds), losses / float(seeds), joined / float(seeds),
                        wins ? medals / float(wins) : 0);
        }
    }
}

// A campaign from a fresh save: the stages of CAMPAIGN_STAGES (galaxies 1 to 3 by default)
// in order, the gems of each win spent in the hangar.
TEST_F(CampaignTest, DISABLED_CampaignReport) {
    const char* env = std::getenv("CAMPAIGN_STAGES");
    std::vector<std::pair<int, int>> order;
    if (env) {
        std::string stages = env;
        for (size_t pos = 0; pos < stages.size();) {
            size_t comma = stages.find(',', pos);
            int g = 0, s = 0;
            if (std::sscanf(stages.substr(pos, comma - pos).c_str(), "%d-%d", &g, &s) == 2) order.emplace_back(g, s);
            pos = comma == std::string::npos ? stages.size() : comma + 1;
        }
    } else {
        for (int g = 1; g <= 3; ++g)
            for (int s = 1; s <= 10; ++s) order.emplace_back(g, s);
    }
    // When a stage is lost three times the player replays the stage before it for gems
    // (at most CAMPAIGN_REPLAYS times in all, 40 by default) and tries again.
    int replaysLeft = std::getenv("CAMPAIGN_REPLAYS") ? std::atoi(std::getenv("CAMPAIGN_REPLAYS")) : 40;
    int replays = 0;
    std::pair<int, int> before{0, 0};
    long serial = 0;
    for (auto [g, s] : order) {
        BattleResult r;
        int attempt = 0;
        for (;;) {
            SensiblePlayer player;
            r = play(g, s, player, 900, 1000 + 7919 * serial++);
            ++attempt;
            if (r.won) break;
            if (attempt % 3 != 0) continue;
            if (replaysLeft == 0 || before.first == 0) break;
            --replaysLeft;
            ++replays;
            SensiblePlayer again;
            play(before.first, before.second, again, 900, 1000 + 7919 * serial++);
            upgradeInHangar();
        }
        int gems = 0;
        gData.getGem(gems);
        std::printf("%d-%-2d tries %2d won=%d in %4.0f s kills %3d losses %3d joined %3d medals %d +%3d gems (%4d) "
                    "replays so far %2d | %s\n",
                    g, s, attempt, r.won, r.seconds, r.kills, r.losses, r.joined, r.medals, r.won ? r.gems : 0,
                    gems, replays, levels().c_str());
        if (!r.won) break;
        upgradeInHangar();
        before = {g, s};
    }
}

} // namespace
