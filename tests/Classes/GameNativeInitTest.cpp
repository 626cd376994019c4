/*
 * Checks the entry point that a host calls with its surface size, and two tracing helpers: the
 * battle figures at the end of a trace line and the observer of dispatched events. The entry point
 * is called repeatedly, and later calls must return the first application unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameApplication.h"
#include "GameNativeInit.h"
#include "StartupFixture.h"
#include "engine/app/Director.h"
#include "Event/EventDispatcher.h"
#include "engine/base/Log.h"

namespace {

using GameNativeInitTest = StartupFixture;

// The application lives for the rest of the process, so this is the one test that makes it.
TEST_F(GameNativeInitTest, CreatesAndLaunchesOnceWhateverTheLaterSurfaces) {
    eng::LogCapture log;
    // A refused size must create nothing, so that the next call can still make and launch the
    // application.
    EXPECT_EQ(nullptr, gameNativeInit(0, 1280));
    EXPECT_TRUE(log.contains("Native init: surface 0x1280 ignored; both sides must be positive"));

    GameApplication* app = gameNativeInit(720, 1280);
    ASSERT_NE(nullptr, app);
    EXPECT_TRUE(app->hasLaunched());
    EXPECT_EQ(app, eng::Application::current());
    EXPECT_EQ(eng::Size(720, 1280), eng::Director::instance().frameSize());

    // The host re-creates its surface: nothing is created or started again.
    EXPECT_EQ(app, gameNativeInit(1080, 1920));
    EXPECT_EQ(app, gameNativeInit(720, 1280));
    // The size of the first accepted surface stays: 1080x1920 came in between and left no mark.
    EXPECT_EQ(eng::Size(720, 1280), eng::Director::instance().frameSize());
    const std::vector<std::string> lines = log.lines();
    // The capture covers every call above, so a count of one shows that the start ran a single
    // time.
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), std::string("Start Global Variables Init ...")));
}

TEST(GameTraceTest, BattleFiguresPrintAsTheTraceLineEnds) {
    BattleTraceFigures f;
    EXPECT_EQ(" state=0 clock=0 money=0 own=0/0 enemy=0/0", formatBattleTrace(f));
    f.state = 2;
    f.clockSeconds = 95;
    f.money = 1250;
    f.ownUnits = 7;
    f.ownHitPoints = 3400;
    f.enemyUnits = 12;
    // Above 4294967295, the largest unsigned 32-bit value, so the figure must be held and printed
    // with 64 bits.
    f.enemyHitPoints = 5000000000LL;
    EXPECT_EQ(" state=2 clock=95 money=1250 own=7/3400 enemy=12/5000000000", formatBattleTrace(f));
    EXPECT_EQ("", gameTraceBattle()) << "no battle world exists";
}

TEST(GameTraceTest, TheObserverSeesTheGamesDispatchesUntilRemoved) {
    std::vector<int> seen;
    // A lambda without captures converts to a plain function pointer, so its state travels through
    // the context pointer. `seen` must outlive the registration, which is why the observer is
    // removed before the test ends.
    gameObserveEvents([](int id, void* context) { static_cast<std::vector<int>*>(context)->push_back(id); },
                      &seen);
    gEventDispatcher.dispatchEvent(9101, nullptr);
    gEventDispatcher.dispatchEvent(9102, nullptr);
    gameObserveEvents(nullptr, nullptr);
    gEventDispatcher.dispatchEvent(9103, nullptr);
    EXPECT_EQ((std::vector<int>{9101, 9102}), seen);
}

} // namespace
