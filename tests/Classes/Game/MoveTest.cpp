// Steering: headings, turning by a fraction of the remaining angle, turning steps that
// overshoot, tracking with its near-target and behind rules, keeping to the map, and the
// shake that returns a node to its place.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "Components/Move.h"
#include "Components/ShakeAlgorithm.h"

using namespace battletest;

namespace {

eng::Node* nodeAt(eng::Vec2 p, float rotation) {
    eng::Node* n = eng::Node::create();
    n->setPosition(p);
    n->setRotation(rotation);
    return n;
}

} // namespace

TEST(MoveTest, HeadingsGrowClockwiseFromUp) {
    struct Case {
        eng::Vec2 to;
        float heading;
    } cases[] = {{{0, 10}, 0}, {{10, 0}, 90}, {{0, -10}, 180}, {{-10, 0}, 270}, {{10, 10}, 45}, {{-10, 10}, 315}};
    for (const Case& c : cases) {
        eng::Node* n = nodeAt(eng::Vec2(100, 100), 33);
        Move::pointTo(n, eng::Vec2(100, 100) + c.to, 0);
        EXPECT_NEAR(n->rotation(), c.heading, 1e-4) << c.to.x << "," << c.to.y;
    }
    // The zero vector has no heading: the node keeps its own.
    eng::Node* n = nodeAt(eng::Vec2(5, 5), 33);
    Move::pointTo(n, eng::Vec2(5, 5), 0);
    EXPECT_FLOAT_EQ(n->rotation(), 33);
    eng::AutoreleasePool::instance().drain();
}

TEST(MoveTest, TurningByARateTakesTheShortWayAndKeeps360) {
    struct Case {
        float from, toHeading, rate, want;
    } cases[] = {
        {350, 10, 0.5f, 360},   // half of 20 degrees across the top; 360 is kept
        {10, 350, 0.5f, 0},
        {0, 90, 0.5f, 45},
        {90, 0, 0.25f, 67.5f},
        {200, 10, 0.5f, 285},   // the short way is clockwise through 360
    };
    for (const Case& c : cases) {
        eng::Vec2 from(300, 300);
        eng::Vec2 to = from + eng::Vec2(std::sin(eng::degToRad(c.toHeading)), std::cos(eng::degToRad(c.toHeading))) * 50;
        eng::Node* n = nodeAt(from, c.from);
        Move::pointTo(n, to, c.rate);
        EXPECT_NEAR(n->rotation(), c.want, 1e-3) << c.from << " -> " << c.toHeading;
    }
    eng::AutoreleasePool::instance().drain();
}

TEST(MoveTest, TurningStepsAreNotCutAtTheTarget) {
    struct Case {
        float current, target, step;
        bool reached;
        float out;
    } cases[] = {
        {0, 90, 30, false, 30},
        {87, 90, 30, false, 117},   // overshoots, and says so
        {87, 90, 4, true, 90},      // within 5 afterwards: exactly the target
        {90, 90, 30, true, 90},
        {10, 350, 3, false, 367},   // counter-clockwise, written from above: not wrapped
        {350, 10, 3, false, -7},
        {-30, 330, 1, true, 330},   // the same angle
        {0, 300, 10, false, 350},
    };
    for (const Case& c : cases) {
        float out = -1;
        EXPECT_EQ(Move::rotateTo(c.current, c.target, c.step, &out), c.reached) << c.current << " -> " << c.target;
        EXPECT_NEAR(out, c.out, 1e-4) << c.current << " -> " << c.target;
    }
    float out = 0;
    EXPECT_TRUE(Move::pointTo(180, eng::Vec2(0, 0), eng::Vec2(0, -50), 2, &out));   // straight below
    EXPECT_FLOAT_EQ(out, 180);
    EXPECT_FALSE(Move::pointTo(0, eng::Vec2(0, 0), eng::Vec2(-50, 0), 45 * (1.0f / 32), &out));
    EXPECT_NEAR(out, 358.59375f, 1e-4);   // 45 degrees a second, one frame, counter-clockwise
}

TEST(MoveTest, CalculateRotateDegreeCoversAllQuadrants) {
    EXPECT_FLOAT_EQ(Move::calculateRotateDegree(eng::Vec2(0, 0), eng::Vec2(0, 10)), 0);
    EXPECT_NEAR(Move::calculateRotateDegree(eng::Vec2(0, 0), eng::Vec2(10, 10)), 45, 1e-4);
    EXPECT_NEAR(Move::calculateRotateDegree(eng::Vec2(0, 0), eng::Vec2(-10, 10)), 315, 1e-4);
    EXPECT_NEAR(Move::calculateRotateDegree(eng::Vec2(0, 0), eng::Vec2(10, -10)), 135, 1e-4);
    EXPECT_NEAR(Move::calculateRotateDegree(eng::Vec2(0, 0), eng::Vec2(-10, -10)), 225, 1e-4);
}

using TrackTest = BattleTest;

TEST_F(TrackTest, NearAndOffLineItOnlyTurnsFartherItTurnsAndMoves) {
    // 15 away, 40 degrees off: turn only, at twice the rate.
    eng::Vec2 p(300, 300);
    eng::Vec2 target = p + eng::Vec2(std::sin(eng::degToRad(40.0f)), std::cos(eng::degToRad(40.0f))) * 15;
    eng::Node* n = nodeAt(p, 0);
    Move::Track(n, target, 5, 0.05f);
    EXPECT_EQ(n->position(), p);
    EXPECT_NEAR(n->rotation(), 40 * 0.1f, 1e-3);

    // 25 away: the doubled rate, and a step along the new heading.
    target = p + eng::Vec2(std::sin(eng::degToRad(40.0f)), std::cos(eng::degToRad(40.0f))) * 25;
    n = nodeAt(p, 0);
    Move::Track(n, target, 5, 0.05f);
    EXPECT_NEAR(n->rotation(), 4, 1e-3);
    EXPECT_NEAR(n->position().x, p.x + 5 * std::sin(eng::degToRad(4.0f)), 1e-3);
    EXPECT_NEAR(n->position().y, p.y + 5 * std::cos(eng::degToRad(4.0f)), 1e-3);

    // Far and behind: 1.2 times the rate.
    target = p + eng::Vec2(0, -200);
    n = nodeAt(p, 10);
    Move::Track(n, target, 5, 0.05f);
    EXPECT_NEAR(n->rotation(), 10 + 170 * 0.06f, 1e-3);

    // Very near and already on line: it steps.
    target = p + eng::Vec2(0, 10);
    n = nodeAt(p, 1);
    Move::Track(n, target, 3, 0.05f);
    EXPECT_GT(n->position().y, p.y);
}

TEST_F(TrackTest, TurnRateIsAFractionPerCallSoSpeedTwoTurnsTwiceAsFast) {
    auto turnAfter = [](int calls, float omega) {
        eng::Node* n = nodeAt(eng::Vec2(300, 300), 0);
        for (int i = 0; i < calls; ++i) Move::Track(n, eng::Vec2(1300, 300), 0, omega);   // 90 degrees right, far away
        return n->rotation();
    };
    world->changeGameSpeed(1);
    float slow = turnAfter(1, gFighterMoveOmega);
    world->changeGameSpeed(2);
    float fast = turnAfter(1, gFighterMoveOmega);
    EXPECT_NEAR(slow, 90 * 0.05f * 1.2f, 1e-3);   // a target at 90 degrees counts as behind
    EXPECT_NEAR(fast, 90 * 0.1f * 1.2f, 1e-3);
    // The remaining angle shrinks geometrically.
    EXPECT_NEAR(turnAfter(2, 0.05f), 90 - 90 * (1 - 0.06f) * (1 - 0.05f), 0.5f);
}

TEST_F(TrackTest, PointsAreKeptOnTheMap) {
    eng::Vec2 p(-5, kMapSize.height + 3);
    EXPECT_TRUE(Move::restrictWithinMap(p));
    EXPECT_EQ(p, eng::Vec2(0, kMapSize.height));
    eng::Vec2 inside(10, 10);
    EXPECT_FALSE(Move::restrictWithinMap(inside));
}

TEST_F(TrackTest, ShakeGrowsTowardsTheEndAndPutsTheNodeBack) {
    eng::Node* n = nodeAt(eng::Vec2(100, 200), 0);
    n->setScheduler(scheduler);
    layer->addChild(n);
    srand48(99);
    ShakeAlgorithm* shake = ShakeAlgorithm::createWithStrength(0.5f, 18, 6);
    ASSERT_NE(shake, nullptr);
    n->runAction(shake);
    float maxDx = 0, maxDy = 0;
    for (int i = 0; i < 15; ++i) {
        scheduler->update(kFrame);
        maxDx = std::max(maxDx, std::fabs(n->position().x - 100));
        maxDy = std::max(maxDy, std::fabs(n->position().y - 200));
    }
    EXPECT_LE(maxDx, 18);
    EXPECT_LE(maxDy, 6);
    EXPECT_GT(maxDx, 0);
    for (int i = 0; i < 3; ++i) scheduler->update(kFrame);
    EXPECT_EQ(n->position(), eng::Vec2(100, 200));
    EXPECT_EQ(ShakeAlgorithm::create(-1, 2), nullptr);
}
