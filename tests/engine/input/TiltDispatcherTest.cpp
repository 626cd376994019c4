/*
 * Checks that a tilt reading is stamped with the clock's time, handed to the enabled handlers in
 * the order they were enabled, and kept as the latest one. Gauges format what they receive into a
 * shared list of strings, so one comparison covers values, order and timestamps. The clock is set
 * by hand to 1000 ms before each test and returned to real time afterwards, because it and the
 * dispatcher are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TiltDispatcher.h"

namespace {

using eng::TiltDispatcher;

class Gauge : public eng::TiltHandler {
public:
    Gauge(std::string name, std::vector<std::string>& seen) : name_(std::move(name)), seen_(seen) {}
    void onTilt(float x, float y, float z, int64_t t) override {
        char buf[96];
        // With %g a float such as 0.1f prints as "0.1", because six significant digits hide its
        // rounding error. The cast matches %lld where int64_t is a different type.
        std::snprintf(buf, sizeof buf, "%s %g %g %g @%lld", name_.c_str(), x, y, z, static_cast<long long>(t));
        seen_.push_back(buf);
        if (then) then();
    }
    std::function<void()> then;

private:
    std::string name_;
    std::vector<std::string>& seen_;
};

class TiltDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        tilt().removeAll();
        eng::Clock::setManual(1000);
    }
    void TearDown() override {
        tilt().removeAll();
        eng::Clock::setReal();
    }
    static TiltDispatcher& tilt() { return TiltDispatcher::instance(); }
    std::vector<std::string> seen;
    Gauge a{"a", seen}, b{"b", seen};
};

TEST_F(TiltDispatcherTest, EnabledHandlersGetTheReadingAndOnlyTheLatestIsKept) {
    // If another test ran earlier in the same process, this holds only when removeAll() also
    // forgets the stored reading.
    EXPECT_FALSE(tilt().hasReading());
    tilt().enable(&a);
    tilt().enable(&a);   // once is enough
    tilt().handleTilt(0.1f, -0.5f, 1);
    eng::Clock::advanceMs(40);
    // A handler enabled late is not sent the stored reading: the first entry for b is the one
    // stamped 1040.
    tilt().enable(&b);
    tilt().handleTilt(0.25f, 0, -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0.1 -0.5 1 @1000", "a 0.25 0 -1 @1040", "b 0.25 0 -1 @1040"}));
    ASSERT_TRUE(tilt().hasReading());
    eng::TiltReading r = tilt().latest();
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    EXPECT_EQ(r.timestampMs, 1040);
}

TEST_F(TiltDispatcherTest, HandlerDisabledByAnEarlierOneIsNotCalledAndAddedOneWaits) {
    Gauge c("c", seen);
    tilt().enable(&a);
    tilt().enable(&b);
    // The first handler changes the list while it is being walked. The removal counts at once, so
    // b is skipped, while the addition waits for the following reading.
    a.then = [&] {
        tilt().disable(&b);
        tilt().enable(&c);
    };
    tilt().handleTilt(1, 2, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 1 2 3 @1000"}));
    // Without the hook the second reading meets a settled list, so its result shows just what the
    // first dispatch left behind.
    a.then = nullptr;
    seen.clear();
    tilt().handleTilt(4, 5, 6);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 4 5 6 @1000", "c 4 5 6 @1000"}));
}

TEST_F(TiltDispatcherTest, DeliverInputRoutesTilt) {
    tilt().enable(&a);
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::Tilt;
    e.tiltX = 0.5f;
    e.tiltY = 0.25f;
    e.tiltZ = -1;
    eng::deliverInput(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"a 0.5 0.25 -1 @1000"}));
}

} // namespace
