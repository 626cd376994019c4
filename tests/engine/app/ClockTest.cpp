/*
 * Checks the engine clock in both of its modes through its static calls. In manual mode the wall
 * time, the processor ticks and the monotonic reading all stand still until advanceMs or a
 * director frame moves them. In real mode advanceMs is refused and the readings follow the system.
 * The mode is shared by the whole process, so each test chooses its own and the fixture goes back
 * to real time afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

using eng::Clock;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Director::instance().end(); }
    void TearDown() override {
        Clock::setReal();
        eng::Director::instance().end();
    }
};

int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST_F(ClockTest, ManualTimeMovesOnlyWhenAdvanced) {
    Clock::setManual(1'700'000'000'000);
    EXPECT_TRUE(Clock::isManual());
    EXPECT_EQ(Clock::nowMs(), 1'700'000'000'000);
    EXPECT_EQ(Clock::processTicks(), 0);
    EXPECT_EQ(Clock::nowMs(), 1'700'000'000'000);

    Clock::advanceMs(250);
    EXPECT_EQ(Clock::nowMs(), 1'700'000'000'250);
    // Ticks count from setManual, not from the epoch: 250 ms is a quarter of CLOCKS_PER_SEC.
    EXPECT_EQ(Clock::processTicks(), static_cast<std::clock_t>(CLOCKS_PER_SEC / 4));

    EXPECT_EQ(Clock::monotonicMs(), 250);

    // A new start resets every reading.
    Clock::setManual(5000);
    EXPECT_EQ(Clock::nowMs(), 5000);
    EXPECT_EQ(Clock::processTicks(), 0);
    EXPECT_EQ(Clock::monotonicMs(), 0);
}

TEST_F(ClockTest, BackwardStepIsRefusedAndLogged) {
    Clock::setManual(1000);
    eng::LogCapture capture;
    Clock::advanceMs(-10);
    EXPECT_EQ(Clock::nowMs(), 1000);
    EXPECT_TRUE(capture.containsSubstring("does not run backwards"));
}

TEST_F(ClockTest, FramesAdvanceManualClockByTheirLength) {
    Clock::setManual(10'000);
    auto& d = eng::Director::instance();
    // A frame is 33.33 ms, so dropping the fraction each time would leave 30 frames at 990 ms. The
    // remainder has to carry over between frames.
    for (int i = 0; i < 30; ++i) d.mainLoop(1.0f / 30);
    // 30 float frames of 1/30 s make one second without losing a millisecond.
    EXPECT_EQ(Clock::nowMs(), 11'000);
    EXPECT_EQ(Clock::processTicks(), static_cast<std::clock_t>(CLOCKS_PER_SEC));
    // 300 frames in total make 10 s, long enough for a small rounding error per frame to add up
    // and show.
    for (int i = 0; i < 270; ++i) d.mainLoop(1.0f / 30);
    EXPECT_EQ(Clock::nowMs(), 20'000);
}

TEST_F(ClockTest, RealModeFollowsTheSystemAndIgnoresAdvance) {
    Clock::setManual(42);
    Clock::setReal();
    EXPECT_FALSE(Clock::isManual());
    eng::LogCapture capture;
    Clock::advanceMs(1e9);
    EXPECT_TRUE(capture.containsSubstring("the clock is real"));
    // Far from 42 and from a clock a billion ms ahead; close to the system's.
    EXPECT_LT(std::llabs(Clock::nowMs() - systemMs()), 60'000);
    // Durations on the steady reading never come out negative.
    const int64_t before = Clock::monotonicMs();
    EXPECT_GE(Clock::monotonicMs() - before, 0);
}

} // namespace
