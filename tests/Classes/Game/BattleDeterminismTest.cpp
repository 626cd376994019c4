// Whole battles: the real set-up path, a packaged stage with both stations, guards,
// deposits and the giant, a scripted player tapping build buttons, guardian cells and
// skills at fixed frames, and three minutes of battle time. Two runs from the same seed
// must match frame by frame, and so must a run on the spatial index against one on the
// plain list scans.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "support/ScriptedBattle.h"

using scriptedbattle::FrameDigest;
using scriptedbattle::Options;
using scriptedbattle::ScriptedBattle;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build runs unoptimised: the same three minutes with a smaller bar.
constexpr int kBuildEvery = 40;
#else
constexpr int kBuildEvery = 15;
#endif
constexpr int kFrames = 30 * 180;

struct Battle {
    std::vector<FrameDigest> frames;
    int mostUnits = 0;
    int mostOwn = 0;
    int mostEnemy = 0;
    int events = 0;
    bool giant = false;
    int guardians = 0;
    int skills = 0;
    long leftAlive = 0;
    bool running = false;
    std::string failure;
};

Battle battle(const Options& options, int frames = kFrames) {
    Battle run;
    // The log would print a line per shot.
    eng::setLogSink([](const std::string&) {});
    const long before = eng::Object::liveCount();
    {
        ScriptedBattle b(options);
        if (!b.ready()) {
            run.failure = b.failure();
        } else {
            run.frames.reserve(static_cast<size_t>(frames));
            for (int f = 0; f < frames; ++f) {
                b.step();
                run.frames.push_back(b.digest());
                const FrameDigest& d = run.frames.back();
                if (d.own > run.mostOwn) run.mostOwn = d.own;
                if (d.enemy > run.mostEnemy) run.mostEnemy = d.enemy;
            }
            run.mostUnits = b.mostUnits();
            run.events = b.eventsSent();
            run.giant = b.giantCame();
            run.guardians = b.guardiansLanded();
            run.skills = b.skillsLaunched();
            run.running = b.world().isRunning();
        }
    }
    run.leftAlive = eng::Object::liveCount() - before;
    eng::setLogSink(nullptr);
    return run;
}

Options script() {
    Options o;
    o.buildEvery = kBuildEvery;
    return o;
}

// The first frame where the two differ, with what each looked like.
::testing::AssertionResult sameFrames(const Battle& a, const Battle& b) {
    if (a.frames.size() != b.frames.size())
        return ::testing::AssertionFailure() << a.frames.size() << " frames against " << b.frames.size();
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const FrameDigest& x = a.frames[i];
        const FrameDigest& y = b.frames[i];
        if (x == y) continue;
        auto show = [](const FrameDigest& d) {
            return "units " + std::to_string(d.units) + " (own " + std::to_string(d.own) + ", enemy " +
                   std::to_string(d.enemy) + ", minerals " + std::to_string(d.minerals) + "), money " +
                   std::to_string(d.money) + ", clock " + std::to_string(d.clockSeconds) + " s, " +
                   std::to_string(d.events) + " event values, hash " + std::to_string(d.hash);
        };
        return ::testing::AssertionFailure() << "frame " << i + 1 << " differs:\n  " << show(x) << "\n  " << show(y);
    }
    return ::testing::AssertionSuccess();
}

// The battle the script makes is the one the tests mean to compare.
void expectAFullBattle(const Battle& r) {
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_EQ(r.frames.size(), static_cast<size_t>(kFrames));
    EXPECT_TRUE(r.running) << "the battle still runs after three minutes";
    EXPECT_EQ(r.frames.back().clockSeconds, 180);
    EXPECT_GE(r.mostUnits, 150);
    EXPECT_GE(r.mostOwn, 50);
    EXPECT_GE(r.mostEnemy, 30);
    EXPECT_TRUE(r.giant);
    EXPECT_GT(r.events, 200);
    EXPECT_GE(r.guardians, 1);
    EXPECT_GE(r.skills, 1);
    EXPECT_EQ(r.leftAlive, 0) << "objects outlived the battle";
    printf("%d units at most (own %d, enemy %d), %d guardians, %d skills, %d events\n", r.mostUnits, r.mostOwn,
           r.mostEnemy, r.guardians, r.skills, r.events);
}

TEST(BattleDeterminismTest, TheSameSeedAndTapsGiveTheSameBattleFrameByFrame) {
    Battle first = battle(script());
    expectAFullBattle(first);
    Battle second = battle(script());
    EXPECT_TRUE(sameFrames(first, second));

    // The digest sees what another seed changes within the first minute.
    Options other = script();
    other.seed += 1;
    Battle reseeded = battle(other, 30 * 60);
    first.frames.resize(reseeded.frames.size());
    EXPECT_FALSE(sameFrames(first, reseeded));
}

TEST(BattleDeterminismTest, TheSpatialIndexGivesTheBattleOfThePlainScans) {
    Options indexed = script();
    indexed.indexAlways = true;
    Battle grid = battle(indexed);
    expectAFullBattle(grid);
    Options plain = script();
    plain.spatialIndex = false;
    Battle scans = battle(plain);
    EXPECT_TRUE(sameFrames(grid, scans));
}

} // namespace
