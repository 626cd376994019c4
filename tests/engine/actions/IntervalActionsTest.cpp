/*
 * Tests the actions that last for a while, by stepping whole frames of 1/30 s, so that 0.4 s is 12
 * frames and progress after k frames is k/12. A table first checks that actions end on the right
 * frame in an exact state. The later tests look at the way there: values at a quarter, the
 * direction of turns, hops, blinks and moves that add up. TweenNode stands in for a node that
 * receives tweened values and records each one it is handed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionTween.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scheduler/SchedulingFixture.h"

using namespace eng;

namespace {

// Is both the node that runs the action and the delegate that takes its values, so the tween's
// target can receive them itself.
class TweenNode : public Node, public TweenDelegate {
public:
    void updateTweenAction(float value, const std::string& key) override {
        values.push_back(value);
        keys.push_back(key);
    }
    std::vector<float> values;
    std::vector<std::string> keys;
};

class IntervalActionsTest : public engtest::SchedulingTest {};

struct EndCase {
    const char* name;
    // Runs before the action starts, because relative actions build their end state from what they
    // find: MoveBy from 0.3 by 0.1 ends at the sum.
    std::function<void(Node*)> prepare;
    // A factory, so that each action is made only after its own node has been prepared.
    std::function<FiniteAction*()> make;
    std::function<void(Node*)> expectEnd;   // exact comparisons
};

// A 0.4 s action started at a frame boundary is done on the 12th frame of 1/30 s, not
// the 11th, and leaves its exact end state.
TEST_F(IntervalActionsTest, EndsOnTheTwelfthFrameInItsExactEndState) {
    // Expected ends are written as the same float sums and products the action should arrive at,
    // such as 0.3f + 0.1f, because the comparisons have no tolerance. TintBy starts from 100, 250
    // and 3 and adds -50, 10 and -300; the raw 260 and -297 must clamp to 255 and 0 instead of
    // wrapping round. The two Blink rows differ only in the starting visibility, which has to come
    // back.
    const EndCase cases[] = {
        {"MoveTo", [](Node* n) { n->setPosition(3.3f, 4.4f); }, [] { return MoveTo::create(0.4f, Vec2(10.1f, -20.7f)); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10.1f, -20.7f)); }},
        {"MoveBy", [](Node* n) { n->setPosition(0.3f, 0.7f); }, [] { return MoveBy::create(0.4f, Vec2(0.1f, 0.2f)); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(0.3f + 0.1f, 0.7f + 0.2f)); }},
        {"JumpTo", [](Node* n) { n->setPosition(1, 2); }, [] { return JumpTo::create(0.4f, Vec2(50.5f, 10.3f), 30, 3); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(50.5f, 10.3f)); }},
        {"JumpBy", [](Node* n) { n->setPosition(5, 5); }, [] { return JumpBy::create(0.4f, Vec2(20, 0.1f), 15, 2); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(25, 5 + 0.1f)); }},
        {"RotateTo the long way round", [](Node* n) { n->setRotation(0); }, [] { return RotateTo::create(0.4f, 270.3f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 270.3f); }},
        {"RotateBy", [](Node* n) { n->setRotation(10.3f); }, [] { return RotateBy::create(0.4f, 45.7f); },
         [](Node* n) { EXPECT_EQ(n->rotation(), 10.3f + 45.7f); }},
        {"ScaleTo", [](Node*) {}, [] { return ScaleTo::create(0.4f, 2.7f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 2.7f); EXPECT_EQ(n->scaleY(), 2.7f); }},
        {"ScaleTo x/y", [](Node*) {}, [] { return ScaleTo::create(0.4f, 0.3f, 1.7f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 0.3f); EXPECT_EQ(n->scaleY(), 1.7f); }},
        {"ScaleBy", [](Node* n) { n->setScale(1.1f); }, [] { return ScaleBy::create(0.4f, 1.3f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 1.1f * 1.3f); EXPECT_EQ(n->scaleY(), 1.1f * 1.3f); }},
        {"ScaleBy x/y", [](Node* n) { n->setScale(1.5f, 3); }, [] { return ScaleBy::create(0.4f, 2, 0.5f); },
         [](Node* n) { EXPECT_EQ(n->scaleX(), 3.0f); EXPECT_EQ(n->scaleY(), 1.5f); }},
        {"FadeTo", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.4f, 77); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 77); }},
        {"FadeIn", [](Node* n) { n->setOpacity(10); }, [] { return FadeIn::create(0.4f); },
         [](Node* n) { EXPECT_EQ(n->opacity(), 255); }},
        {"FadeOut", [](Node*) {}, [] { return FadeOut::create(0.4f); }, [](Node* n) { EXPECT_EQ(n->opacity(), 0); }},
        {"TintTo", [](Node*) {}, [] { return TintTo::create(0.4f, Color3B(10, 20, 30)); },
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(10, 20, 30)); }},
        {"TintBy clamps each channel", [](Node* n) { n->setColor(Color3B(100, 250, 3)); },
         [] { return TintBy::create(0.4f, -50, 10, -300); },
         [](Node* n) { EXPECT_EQ(n->color(), Color3B(50, 255, 0)); }},
        {"Blink ends visible", [](Node*) {}, [] { return Blink::create(0.4f, 3); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"Blink ends hidden when it started hidden", [](Node* n) { n->setVisible(false); },
         [] { return Blink::create(0.4f, 3); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"DelayTime", [](Node* n) { n->setPosition(1, 1); }, [] { return DelayTime::create(0.4f); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(1, 1)); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        c.prepare(n);
        n->runAction(c.make());
        // Eleven frames are about 0.367 s. Checking both sides of the end matters because twelve
        // float steps of 1/30 need not add up to exactly 0.4.
        frames(11);
        EXPECT_EQ(n->runningActionCount(), 1u) << "done a frame early";
        frames(1);
        EXPECT_EQ(n->runningActionCount(), 0u) << "not done on the 12th frame";
        c.expectEnd(n);
        n->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, ValuesInBetweenFollowProgress) {
    Node* n = addNode();
    n->runAction(MoveTo::create(0.4f, Vec2(120, -60)));
    n->runAction(FadeTo::create(0.4f, 55));
    n->runAction(TintTo::create(0.4f, Color3B(55, 155, 255)));
    n->runAction(ScaleBy::create(0.4f, 3));
    // A quarter of the way: opacity goes from 255 towards 55 and has lost 50, red likewise, green
    // has lost 25 of 100, and the scale is 1 + 0.25 * (3 - 1) = 1.5. The four actions run side by
    // side on different properties and must not disturb each other.
    frames(3);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_NEAR(n->position().y, -15, 1e-3);
    EXPECT_EQ(n->opacity(), 205);
    EXPECT_EQ(n->color(), Color3B(205, 230, 255));
    EXPECT_NEAR(n->scale(), 1.5f, 1e-5);
}

TEST_F(IntervalActionsTest, RotateToTurnsTheShortWayAndEndsOnTheAskedAngle) {
    struct Case {
        // The halfway angle is not reduced to one turn, so 350 to 10 passes through 360 and not 0.
        float from, to, halfway;
    };
    const Case cases[] = {
        {350, 10, 360},    // across 0 clockwise, not 340 degrees back
        {10, 350, 0},      // across 0 counter-clockwise
        {0, 180, 90},      // a half turn goes clockwise
        {720, 10, 725},    // whole turns in the start angle do not count
        {-90, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Node* n = addNode();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.4f, c.to));
        frames(6);
        EXPECT_NEAR(n->rotation(), c.halfway, 1e-3);
        frames(6);
        // The turn from 350 leads towards 370 and the one from 720 towards 730, yet both must
        // finish reading 10, so the last step has to leave the asked angle itself.
        EXPECT_EQ(n->rotation(), c.to);
        n->removeFromParent();
    }
}

TEST_F(IntervalActionsTest, JumpByHopsAndLandsBetweenHops) {
    Node* one = addNode();
    one->runAction(JumpBy::create(0.4f, Vec2(12, 0), 30, 1));
    Node* two = addNode();
    two->runAction(JumpBy::create(0.4f, Vec2(0, 0), 30, 2));
    // At a quarter of the time the double jump is in the middle of its first hop, so it is at full
    // height. At half time it is back on the ground, while the single hop is at its top with half
    // of its x distance done.
    frames(3);
    EXPECT_NEAR(two->position().y, 30, 1e-3) << "top of the first of two hops";
    frames(3);
    EXPECT_NEAR(one->position().y, 30, 1e-3) << "top of its single hop";
    EXPECT_NEAR(one->position().x, 6, 1e-4);
    EXPECT_NEAR(two->position().y, 0, 1e-3) << "landed between hops";
}

TEST_F(IntervalActionsTest, MoveByAddsUpWithOtherMoves) {
    Node* n = addNode();
    n->runAction(Spawn::create({MoveBy::create(0.4f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(0, 20))}));
    frames(6);
    // By now x is 5 and the shorter move has finished with y at 20. The running move has to add
    // its increments to the current position; one that wrote start plus offset would wipe out
    // these 100.
    n->setPosition(n->position() + Vec2(0, 100));   // game code nudges it half-way
    frames(6);
    EXPECT_FLOAT_EQ(n->position().x, 10);
    EXPECT_FLOAT_EQ(n->position().y, 120);
}

TEST_F(IntervalActionsTest, BlinkTogglesTheAskedNumberOfTimes) {
    Node* n = addNode();
    // 0.5 s keeps the half-blink edges off the frame edges.
    n->runAction(Blink::create(0.5f, 2));
    int changes = 0;
    // Read before the first frame, so that the first hiding counts as a change.
    bool last = n->isVisible();
    std::string pattern;
    for (int i = 0; i < 15; ++i) {
        frames(1);
        if (n->isVisible() != last) ++changes;
        last = n->isVisible();
        pattern += last ? '+' : '-';
    }
    // Each blink lasts 7.5 frames and hides the node for its first 3.75. The switches therefore
    // fall between frames, at 3.75, 7.5 and 11.25. With 0.4 s they would land exactly on frames 3,
    // 6 and 9, where rounding could decide the result.
    EXPECT_EQ(pattern, "---++++----++++");
    EXPECT_EQ(changes, 4);
}

TEST_F(IntervalActionsTest, BlinkStoppedHalfWayLeavesTheNodeAsItWas) {
    Node* n = addNode();
    n->runAction(Blink::create(0.4f, 2))->setTag(3);
    frames(1);
    // Has to hold for the last check to mean anything: a node that was never hidden would be
    // visible after the stop anyway.
    ASSERT_FALSE(n->isVisible());
    n->stopActionByTag(3);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(IntervalActionsTest, TweenHandsTheValueToTheDelegateEndingExactly) {
    TweenNode* n = addNode<TweenNode>();
    n->runAction(ActionTween::create(0.4f, "zoom", 1.0f, 3.1f));
    frames(12);
    // Stops the test if the count is wrong, since front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(n->values.size(), 12u);
    // The first frame already hands over a twelfth of the way, 1.175, and not the start value.
    EXPECT_NEAR(n->values.front(), 1.0f + 2.1f / 12, 1e-5);
    for (size_t i = 1; i < n->values.size(); ++i) EXPECT_GT(n->values[i], n->values[i - 1]);
    EXPECT_EQ(n->values.back(), 3.1f);
    EXPECT_EQ(n->keys, std::vector<std::string>(12, "zoom"));
    EXPECT_EQ(n->runningActionCount(), 0u);
}

TEST_F(IntervalActionsTest, TweenOnANodeThatTakesNoTweensIsLoggedAndHarmless) {
    // Set up before runAction, because the message is expected at the start, before any frame is
    // stepped.
    LogCapture logs;
    Node* n = addNode();
    n->runAction(ActionTween::create(0.4f, "zoom", 0, 1));
    EXPECT_TRUE(logs.contains("ActionTween: the target of \"zoom\" is no TweenDelegate"));
    // Even without a delegate the action runs its full time and then finishes like any other.
    frames(12);
    EXPECT_EQ(n->runningActionCount(), 0u);
}

} // namespace
