#include <gtest/gtest.h>

#include <cmath>

#include "UI/KineticScroll.h"
#include "engine/app/Clock.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

namespace {

using eng::Vec2;
using Release = KineticScroll::Release;

class KineticScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::setManual(0);
        list = eng::Node::create();
        list->retain();
        scroll.setList(list);
        scroll.setMaxY(873);
    }
    void TearDown() override {
        list->release();
        eng::AutoreleasePool::instance().drain();
        eng::Clock::setReal();
    }

    // A swipe from (100, y0) to (100, y1) that lasts `ms` of process time.
    Release swipe(float y0, float y1, double ms) {
        scroll.begin(Vec2(100, y0));
        eng::Clock::advanceMs(ms);
        scroll.move(Vec2(100, y1));
        return scroll.end(Vec2(100, y1));
    }

    eng::Node* list = nullptr;
    KineticScroll scroll;
};

TEST_F(KineticScrollTest, AReleaseIsATapAFlingOrTooSlow) {
    const struct {
        float from, to;
        double ms;
        Release release;
        float velocity;
    } cases[] = {
        {400, 415, 10, Release::Tap, 0},                    // 15 points
        {400, 416, 10, Release::Fling, 16.0f / 50 * 80},    // 50 clock units
        {400, 300, 20, Release::Fling, -100.0f / 100 * 80}, // the finger moved down
        {400, 500, 139.8, Release::Fling, 100.0f / 699 * 80},
        {400, 500, 140.2, Release::Still, 0},               // 701 units: no fling
        {400, 500, 0, Release::Fling, 100.0f / 1 * 80},     // at least one unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " in " << c.ms << " ms");
        list->setPositionY(400);
        scroll.stop();
        EXPECT_EQ(swipe(c.from, c.to, c.ms), c.release);
        EXPECT_FLOAT_EQ(scroll.velocity(), c.velocity);
    }
}

TEST_F(KineticScrollTest, PastEitherEndTheDragResistsAndTheListSpringsBack) {
    // Above the top end the list only creeps up by 1136 / touch y per move.
    list->setPositionY(870);
    scroll.begin(Vec2(100, 400));
    scroll.move(Vec2(100, 410));
    EXPECT_FLOAT_EQ(list->position().y, 870 + 1136.0f / 410);
    scroll.move(Vec2(100, 568));
    EXPECT_FLOAT_EQ(list->position().y, 870 + 1136.0f / 410 + 2);
    EXPECT_EQ(scroll.end(Vec2(100, 568)), Release::Outside);
    // A finger on the bottom row of the screen does not stretch it to infinity.
    list->setPositionY(880);
    scroll.begin(Vec2(100, 1));
    scroll.move(Vec2(100, 0));
    EXPECT_FLOAT_EQ(list->position().y, 880 + 1136);

    // Below 0 it follows at touch y / 1136 of the distance.
    list->setPositionY(0);
    scroll.begin(Vec2(100, 568));
    scroll.move(Vec2(100, 468));
    EXPECT_FLOAT_EQ(list->position().y, -100 * 468.0f / 1136);

    // Each frame a quarter (26 %) of the overshoot goes; the last half point snaps.
    list->setPositionY(-100);
    ASSERT_TRUE(scroll.step());
    EXPECT_FLOAT_EQ(list->position().y, -74);
    list->setPositionY(900);
    ASSERT_TRUE(scroll.step());
    EXPECT_FLOAT_EQ(list->position().y, 900 - 0.26f * 27);
    int frames = 0;
    while (scroll.step() && frames < 1000) ++frames;
    EXPECT_EQ(list->position().y, 873);
    EXPECT_LT(frames, 40);
}

TEST_F(KineticScrollTest, AFlingGlidesWithFrictionAndStopsAtTheEnds) {
    list->setPositionY(800);
    ASSERT_EQ(swipe(300, 400, 10), Release::Fling);   // 160 a frame
    ASSERT_TRUE(scroll.step());
    EXPECT_FLOAT_EQ(list->position().y, 873) << "clamped to the top end";
    EXPECT_FLOAT_EQ(scroll.velocity(), 160 * 0.85f);
    while (scroll.step()) {
    }
    EXPECT_LE(std::fabs(scroll.velocity()), KineticScroll::kStopSpeed);
    EXPECT_FLOAT_EQ(list->position().y, 873);
}

} // namespace
