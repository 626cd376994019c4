#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AutoreleasePool.h"
#include "engine/particles/MotionStreak.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/fixtures/RecordingRenderer.h"

namespace {

using eng::Color3B;
using eng::MotionStreak;
using eng::Node;
using eng::Retained;
using eng::Scheduler;
using eng::Vec2;

class MotionStreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler = Scheduler::create();
        stage = Node::create();
        stage->onEnter();
        streak = MotionStreak::create(0.5f, 10, 6, Color3B(255, 0, 0), "");
        streak->setScheduler(scheduler.get());
        stage->addChild(streak.get());
    }
    void TearDown() override {
        stage->onExit();
        stage->cleanup();
        streak.reset();
        stage.reset();
        eng::AutoreleasePool::instance().drain();
    }

    std::vector<testfx::RecordingRenderer::Call> draw() {
        testfx::RecordingRenderer r;
        eng::VisitContext ctx;
        ctx.renderer = &r;
        stage->visit(ctx);
        return r.calls;
    }

    Retained<Scheduler> scheduler;
    Retained<Node> stage;
    Retained<MotionStreak> streak;
};

TEST_F(MotionStreakTest, LaysAPointEachMinimumSegment) {
    // 4 points a step against a 10 point minimum: a point at 0, 12, 24, 36.
    for (int k = 0; k <= 9; ++k) {
        streak->setPosition(4.0f * k, 0);
        scheduler->update(0.02f);
    }
    ASSERT_EQ(streak->pointCount(), 4u);
    EXPECT_EQ(streak->points()[0].pos, Vec2(0, 0));
    EXPECT_EQ(streak->points()[1].pos, Vec2(12, 0));
    EXPECT_EQ(streak->points()[3].pos, Vec2(36, 0));
    EXPECT_NEAR(streak->points()[0].age, 0.18f, 1e-5);
    EXPECT_FLOAT_EQ(streak->points()[3].age, 0);
}

TEST_F(MotionStreakTest, PointsFadeOverTheFadeTimeAndGo) {
    for (int k = 0; k < 5; ++k) {
        streak->setPosition(20.0f * k, 0);
        scheduler->update(0.05f);
    }
    ASSERT_EQ(streak->pointCount(), 5u);
    // The oldest is 0.2 s old of 0.5.
    EXPECT_NEAR(streak->alphaOf(streak->points()[0]), 0.6f, 1e-5);
    EXPECT_FLOAT_EQ(streak->alphaOf(streak->points().back()), 1.0f);
    // Standing still: the old points drop out one by one, the head stays.
    scheduler->update(0.1f);   // oldest at 0.3
    scheduler->update(0.2f);   // oldest at 0.5: gone
    EXPECT_EQ(streak->pointCount(), 4u);
    scheduler->update(0.5f);
    ASSERT_EQ(streak->pointCount(), 1u);
    EXPECT_EQ(streak->points()[0].pos, Vec2(80, 0));
    EXPECT_TRUE(draw().empty());   // a single point draws nothing

    streak->reset();
    EXPECT_EQ(streak->pointCount(), 0u);
}

TEST_F(MotionStreakTest, DrawsAStripOfTrianglesInTheParentSpace) {
    stage->setPosition(100, 50);
    streak->setRotation(90);   // the ribbon ignores the streak's own turn
    for (int k = 0; k < 3; ++k) {
        streak->setPosition(20.0f * k, 0);
        scheduler->update(0.1f);
    }
    streak->setPosition(45, 0);   // between laid points: the ribbon still reaches the head
    auto calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = calls[0].triangles;
    ASSERT_EQ(v.size(), 3u * 6u);   // 4 places, 3 segments, 2 triangles each
    EXPECT_EQ(calls[0].texture, nullptr);
    // The first pair straddles the tail at (0,0) in the parent, 6 wide.
    EXPECT_NEAR(v[0].pos.x, 100, 1e-4);
    EXPECT_NEAR(std::fabs(v[0].pos.y - v[1].pos.y), 6, 1e-4);
    EXPECT_NEAR((v[0].pos.y + v[1].pos.y) / 2, 50, 1e-4);
    // The last vertex is at the head, 45 along.
    EXPECT_NEAR(v.back().pos.x, 145, 1e-4);
    EXPECT_EQ(v.back().color.r, 255);
    EXPECT_EQ(v.back().color.g, 0);
    // Older is fainter: the tail is 0.2 s old of 0.5.
    EXPECT_EQ(v[0].color.a, 153);
    EXPECT_EQ(v.back().color.a, 255);
}

TEST_F(MotionStreakTest, StopsWithItsNodeOffStage) {
    streak->setPosition(0, 0);
    scheduler->update(0.1f);
    streak->removeFromParent(false);
    streak->setPosition(50, 0);
    scheduler->update(0.1f);
    EXPECT_EQ(streak->pointCount(), 1u);
    EXPECT_FLOAT_EQ(streak->points()[0].age, 0);
    EXPECT_EQ(streak->points()[0].pos, Vec2(0, 0));
}

} // namespace
