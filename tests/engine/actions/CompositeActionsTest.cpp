/*
 * Runs chains, repeats, spawns and eases on nodes under a hand-stepped clock of 30 frames a
 * second, and checks the exact frame on which each part starts, fires or ends. Two tables cover
 * most combinations: one for the frame on which a whole composition is done and the state it
 * leaves, one for the frames on which instant calls fire. The other tests use a probe or a shake
 * that counts its starts, updates and stops, to see how an outer action drives its parts. End
 * states are mostly compared with ==, because leftover time and rounding must not show in the
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scheduler/SchedulingFixture.h"

using namespace eng;
using engtest::kFrame;
using engtest::Probe;

namespace {

// A shake as game code writes one: it jitters around where it started and puts the
// node back when it stops.
class Shake : public IntervalAction {
public:
    Shake(float duration, float strength) : IntervalAction(duration), strength_(strength) {}
    static Shake* create(float duration, float strength) { return makeAutoreleased<Shake>(duration, strength); }
    // The origin is read at each start, not once at creation, so the same shake can run again, or
    // repeat, on a node that has moved in between.
    void start(Node* target) override {
        IntervalAction::start(target);
        origin_ = target->position();
        ++starts;
    }
    // Odd updates push the node right and even ones left, by an amount that shrinks as progress
    // grows: with a strength of 4 it is 2 halfway through and 0 at the end. The counter is raised
    // inside the condition, so the first update goes right.
    void update(float progress) override {
        float side = (++updates % 2) ? 1.0f : -1.0f;
        target_->setPosition(origin_ + Vec2(side * strength_ * (1 - progress), 0));
    }
    // The node is put back first, while target_ is sure to be set, and only then does the base
    // class finish. This also runs when the shake is cut short, so an interrupted shake leaves no
    // offset.
    void stop() override {
        target_->setPosition(origin_);
        ++stops;
        IntervalAction::stop();
    }
    // Public so that tests can read them. They add up over all runs of the same object and are not
    // reset by start.
    int starts = 0, stops = 0, updates = 0;

private:
    float strength_;
    Vec2 origin_;
};

class CompositeActionsTest : public engtest::SchedulingTest {
protected:
    // A call that records the frame it ran in.
    CallFunc* mark(std::vector<int>& into) {
        // The vector is held by reference, so it has to outlive the action. The number recorded is
        // the fixture's frame counter, not a count from the action's own start.
        return CallFunc::create([this, &into] { into.push_back(frame); });
    }
};

// The action comes from a factory because each case needs a fresh one, made just before it runs.
// The frame count is the total length times 30: two moves of 0.4 s make 24.
struct HandoverCase {
    const char* name;
    int frames;   // to done, in frames of 1/30 s
    std::function<FiniteAction*()> make;
    std::function<void(Node*)> expectEnd;
};

// Parts hand leftover time on exactly: a chain is done on the frame its summed length
// ends, and ends in the exact state of its last parts.
TEST_F(CompositeActionsTest, ChainsEndOnTheRightFrameInTheExactEndState) {
    auto mb = [](float d, float x, float y) { return MoveBy::create(d, Vec2(x, y)); };
    const HandoverCase cases[] = {
        {"Sequence of two 0.4 s moves", 24, [&] { return Sequence::create({mb(0.4f, 10, 0), mb(0.4f, 0, 10)}); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(10, 10)); }},
        {"Repeat x3 of 0.2 s", 18, [&] { return Repeat::create(mb(0.2f, 10, 0), 3); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(30, 0)); }},
        {"delay then MoveTo", 12,
         [] { return Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.3f, Vec2(7.7f, 7.1f))}); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(7.7f, 7.1f)); }},
        {"Spawn lasts as long as its longest part", 12,
         [] { return Spawn::create({RotateBy::create(0.2f, 90), MoveTo::create(0.4f, Vec2(5, 5))}); },
         [](Node* n) {
             // The turn is over after 0.2 s, but the spawn goes on until the move ends at 0.4 s.
             // The shorter part has to hold its final 90 degrees meanwhile.
             EXPECT_EQ(n->position(), Vec2(5, 5));
             EXPECT_EQ(n->rotation(), 90);
         }},
        {"twelve one-frame parts", 12,
         [&] {
             std::vector<FiniteAction*> parts;
             // Each part lasts one frame, so there is a handover in every frame. If a part lost
             // its leftover time, the chain would end later than frame 12.
             for (int i = 0; i < 12; ++i) parts.push_back(mb(kFrame, 1, 0));
             return Sequence::create(parts);
         },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(12, 0)); }},
        {"thirty rounds", 90, [&] { return Repeat::create(mb(0.1f, 1, 0), 30); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(30, 0)); }},
        {"repeat of a sequence", 18, [&] { return Repeat::create(Sequence::create({mb(0.1f, 1, 0), mb(0.1f, 0, 1)}), 3); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(3, 3)); }},
        {"sequence in spawn in repeat", 24,
         [&] {
             // A round lasts 0.4 s, the longer of two 0.2 s moves and a 0.3 s turn, so two rounds
             // take 24 frames. Each adds 10 to x and 90 degrees, which gives 20 and 180.
             return Repeat::create(
                 Spawn::create({Sequence::create({mb(0.2f, 5, 0), mb(0.2f, 5, 0)}), RotateBy::create(0.3f, 90)}), 2);
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), Vec2(20, 0));
             EXPECT_EQ(n->rotation(), 180);
         }},
        {"repeat in sequence, spawn after", 12,
         [&] {
             // The repeat takes 2 x 0.1 s and the spawn 0.2 s, together 0.4 s or 12 frames. The
             // fade ends halfway through the spawn and must stay at 0.
             return Sequence::create({Repeat::create(mb(0.1f, 2, 0), 2),
                                      Spawn::create({ScaleTo::create(0.2f, 3), FadeTo::create(0.1f, 0)})});
         },
         [](Node* n) {
             EXPECT_EQ(n->position(), Vec2(4, 0));
             EXPECT_EQ(n->scale(), 3);
             EXPECT_EQ(n->opacity(), 0);
         }},
        {"repeat of repeats", 18, [&] { return Repeat::create(Repeat::create(mb(0.1f, 1, 0), 2), 3); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(6, 0)); }},
        {"eased part in a sequence", 12,
         [&] { return Sequence::create({EaseSineInOut::create(mb(0.2f, 1, 0)), MoveTo::create(0.2f, Vec2(9, 9))}); },
         [](Node* n) { EXPECT_EQ(n->position(), Vec2(9, 9)); }},
    };
    for (const HandoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.make());
        // Stopping one frame short and then taking a single step pins the end to one frame: still
        // running on the 23rd and gone on the 24th, for a case of 24.
        frames(c.frames - 1);
        EXPECT_EQ(n->runningActionCount(), 1u) << "done a frame early";
        frames(1);
        EXPECT_EQ(n->runningActionCount(), 0u) << "not done on frame " << c.frames;
        c.expectEnd(n);
        // The node leaves the scene so that the next case starts with a fresh one at the origin.
        n->removeFromParent();
    }
}

// The factory receives a function that makes marks, so a case can place several separate calls in
// one composition. The expected frames count from 1, the first frame after the action was started.
struct FiringCase {
    const char* name;
    int frames;
    std::function<Action*(std::function<CallFunc*()> mark)> make;
    std::vector<int> expected;
};

// Instant parts act on the frame in which the time reaches them, and once.
TEST_F(CompositeActionsTest, InstantPartsFireOnTheirFrameExactlyOnce) {
    auto mb = [](float d) { return MoveBy::create(d, Vec2(1, 0)); };
    auto delay = [](float d) { return DelayTime::create(d); };
    // An instant part fires in the frame in which the time before it runs out: behind a 0.4 s move
    // that is frame 12. At the start of a repeated 0.2 s round it fires in frame 1 and then in 6
    // and 12, because a new round begins in the frame that ends the last one. In the nested case
    // the mark sits 0.1 s into rounds of 0.2 s, which gives 3 and 6 + 3 = 9.
    const FiringCase cases[] = {
        {"alone", 5, [](auto m) { return m(); }, {1}},
        {"first", 10, [&](auto m) { return Sequence::create({m(), delay(0.2f)}); }, {1}},
        {"after a delay", 10, [&](auto m) { return Sequence::create({delay(0.2f), m()}); }, {6}},
        {"between two moves", 30, [&](auto m) { return Sequence::create({mb(0.4f), m(), mb(0.4f)}); }, {12}},
        {"at the end", 30, [&](auto m) { return Sequence::create({mb(0.4f), mb(0.4f), m()}); }, {24}},
        {"two in a row", 5, [&](auto m) { return Sequence::create({m(), m()}); }, {1, 1}},
        {"only instants", 5, [&](auto m) { return Sequence::create({m(), m(), m()}); }, {1, 1, 1}},
        {"end of each round", 30, [&](auto m) { return Repeat::create(Sequence::create({delay(0.2f), m()}), 3); },
         {6, 12, 18}},
        {"start of each round", 30, [&](auto m) { return Repeat::create(Sequence::create({m(), delay(0.2f)}), 3); },
         {1, 6, 12}},
        {"repeated instant", 5, [&](auto m) { return Repeat::create(m(), 3); }, {1, 1, 1}},
        {"in a spawn's shorter part", 20,
         [&](auto m) { return Spawn::create({mb(0.4f), Sequence::create({delay(0.1f), m()})}); }, {3}},
        {"in a spawn, alone", 5, [&](auto m) { return Spawn::create({m(), mb(0.1f)}); }, {1}},
        {"forever, every 0.1 s", 13, [&](auto m) { return RepeatForever::create(Sequence::create({delay(0.1f), m()})); },
         {3, 6, 9, 12}},
        {"forever, instant", 4, [&](auto m) { return RepeatForever::create(m()); }, {1, 2, 3, 4}},
        {"nested at the end of everything", 30,
         [&](auto m) {
             return Repeat::create(Spawn::create({Sequence::create({mb(0.1f), m()}), delay(0.2f)}), 2);
         },
         {3, 9}},
    };
    for (const FiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> fired;
        Node* n = addNode();
        // The frame counter runs on through all cases, so each one subtracts the value it began
        // with.
        int start = frame;
        n->runAction(c.make([&] { return CallFunc::create([&] { fired.push_back(frame - start); }); }));
        // The finite cases run longer than their action, for example 30 frames for one that takes
        // 24, so a call that fired again would show up as an extra entry.
        frames(c.frames);
        EXPECT_EQ(fired, c.expected);
        // The calls refer to locals of this loop pass, and the endless cases are still running
        // here. The node has to go before those locals do.
        n->removeFromParent();
    }
}

TEST_F(CompositeActionsTest, ByActionsReadTheirStartEachRound) {
    Node* n = addNode();
    n->setPosition(5, 5);
    n->setScale(1.5f);
    // Game code moves the node between rounds; the next round starts from there.
    n->runAction(Repeat::create(Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)),
                                                  CallFuncN::create([](Node* m) { m->setPositionY(m->position().y + 5); })}),
                                3));
    // Four repeats run side by side on one node, each on a different property and each with three
    // rounds of 0.1 s, so all are done after 9 frames.
    n->runAction(Repeat::create(ScaleBy::create(0.1f, 2), 3));
    n->runAction(Repeat::create(RotateBy::create(0.1f, 120), 3));
    n->runAction(Repeat::create(TintBy::create(0.1f, -10, -20, -30), 3));
    frames(9);
    EXPECT_EQ(n->runningActionCount(), 0u);
    // Each round adds 10 to x, and the call after it adds 5 to y: 5 + 30 = 35 and 5 + 15 = 20.
    EXPECT_EQ(n->position(), Vec2(35, 20));
    // Scaling multiplies from the present value in each round: 1.5 x 2 x 2 x 2 = 12.
    EXPECT_EQ(n->scale(), 12);
    // The angle is not wrapped, so three turns of 120 read 360 and not 0.
    EXPECT_EQ(n->rotation(), 360);
    // The node starts out white, and three rounds take 30, 60 and 90 off 255.
    EXPECT_EQ(n->color(), Color3B(225, 195, 165));
}

TEST_F(CompositeActionsTest, RepeatForeverIsNeverDoneAndStoppingItStopsItsInnerAction) {
    Node* n = addNode();
    Retained<Probe> probe(Probe::create(0.1f));
    Retained<Action> forever(RepeatForever::create(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), probe.get()})));
    // The tag goes on the outer action, the only one the node knows about. Stopping by that tag
    // must therefore reach the probe through the repeat and the sequence.
    n->runAction(forever.get())->setTag(9);
    // A round is 0.1 s of moving plus 0.1 s of probe, 6 frames, so 300 frames make 50 rounds.
    frames(300);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(n->runningActionCount(), 1u);
    // The 51st round has just begun: float frame times leave it a hair under a microsecond.
    EXPECT_NEAR(n->position().x, 50, 1e-4);
    // The new round is still in its move, so the probe has not been started a 51st time.
    EXPECT_EQ(probe->starts, 50);
    EXPECT_EQ(probe->stops, 50);
    frames(4);   // into the probe's part of the round
    ASSERT_EQ(probe->starts, 51);
    n->stopActionByTag(9);
    // The probe was running, so stopping the outer action stops it once more, which keeps starts
    // and stops in balance.
    EXPECT_EQ(probe->stops, 51);
    EXPECT_EQ(n->runningActionCount(), 0u);
    frames(5);
    EXPECT_EQ(probe->starts, 51);
}

TEST_F(CompositeActionsTest, StoppedSequenceStopsItsRunningPartOnceAndStartsNoMore) {
    Node* n = addNode();
    Retained<Probe> first(Probe::create(0.2f)), second(Probe::create(0.2f));
    n->runAction(Sequence::create({first.get(), second.get()}));
    // Three frames are 0.1 s, half of the first part, so the sequence is stopped while that part
    // is running.
    frames(3);
    n->stopAllActions();
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->stops, 1);
    frames(10);
    // A part that was not started must not be stopped either, so both counts stay at zero.
    EXPECT_EQ(second->starts, 0);
    EXPECT_EQ(second->stops, 0);
}

TEST_F(CompositeActionsTest, PartsGetProgressUpToExactlyOneAndStopWhenTheyEnd) {
    Node* n = addNode();
    Retained<Probe> a(Probe::create(0.1f)), b(Probe::create(0.2f));
    n->runAction(Sequence::create({a.get(), b.get()}));
    frames(3);
    // A part of 0.1 s gets one update in each of its three frames. The last one is exactly 1 even
    // though the frame times do not add up exactly, and the time left over goes to the next part.
    ASSERT_EQ(a->updates.size(), 3u);
    EXPECT_EQ(a->updates.back(), 1.0f);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(b->starts, 1) << "the next part starts in the frame the previous one ends";
    // The second part began on frame 3 and lasts 0.2 s, so it ends on frame 9.
    frames(6);
    EXPECT_EQ(b->updates.back(), 1.0f);
    EXPECT_EQ(b->stops, 1);
    for (float p : a->updates) EXPECT_LE(p, 1.0f);
}

TEST_F(CompositeActionsTest, SubclassedIntervalActionWorksAloneAndInCompositions) {
    Node* alone = addNode();
    alone->setPosition(10, 10);
    Retained<Shake> s1(Shake::create(0.2f, 4));
    alone->runAction(s1.get());
    frames(3);
    // Halfway through, the shake is still at about half its strength, so the node cannot be back
    // at its start yet.
    EXPECT_NE(alone->position(), Vec2(10, 10));
    frames(3);
    EXPECT_EQ(alone->position(), Vec2(10, 10));
    EXPECT_EQ(s1->stops, 1);

    Node* chained = addNode();
    Retained<Shake> s2(Shake::create(0.2f, 4));
    chained->runAction(Sequence::create({s2.get(), MoveBy::create(0.2f, Vec2(0, 5))}));
    // Six frames of shaking and six of moving. The move reads its start after the shake has
    // stopped, so any remaining offset would show in its end position.
    frames(12);
    EXPECT_EQ(chained->position(), Vec2(0, 5)) << "the move starts where the shake put the node back";

    Node* repeated = addNode();
    Retained<Shake> s3(Shake::create(0.1f, 4));
    repeated->runAction(Repeat::create(s3.get(), 3));
    // Two rounds of three frames are over, and the third has started in the same frame without
    // being stopped yet.
    frames(6);
    EXPECT_EQ(s3->starts, 3) << "the third round begins as the second ends";
    EXPECT_EQ(s3->stops, 2);
    frames(3);
    EXPECT_EQ(s3->stops, 3);
    EXPECT_EQ(repeated->position(), Vec2(0, 0));
}

TEST_F(CompositeActionsTest, FinishedActionCanRunAgain) {
    Node* n = addNode();
    std::vector<int> fired;
    // Holding the sequence here keeps it alive after its first run, when the node has let it go.
    Retained<Action> seq(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), mark(fired)}));
    n->runAction(seq.get());
    frames(3);
    n->runAction(seq.get());
    frames(3);
    // The call fires again in the second run, three frames later. The move also starts afresh,
    // from where the first run ended, so x reaches 2.
    EXPECT_EQ(fired, (std::vector<int>{3, 6}));
    EXPECT_EQ(n->position(), Vec2(2, 0));
}

// Such eases hand their inner action progress above 1 or below 0 on the way. The chain must follow
// beyond its ends, yet it may not treat the first crossing of 1 as its end: the call at the end
// has to wait for frame 12, when the full 0.4 s have passed.
TEST_F(CompositeActionsTest, OvershootingEaseOverAChainStillEndsExactlyAndFiresOnce) {
    struct Case {
        const char* name;
        std::function<IntervalAction*(IntervalAction*)> ease;
        bool overshootsEnd;   // else it dips below the start
    };
    const Case cases[] = {
        {"elastic out", [](IntervalAction* a) { return EaseElasticOut::create(a); }, true},
        {"back in", [](IntervalAction* a) { return EaseBackIn::create(a); }, false},
        {"back in-out", [](IntervalAction* a) { return EaseBackInOut::create(a); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        std::vector<int> fired;
        int start = frame;
        n->runAction(c.ease(Sequence::create({MoveBy::create(0.2f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(10, 0)),
                                              CallFunc::create([&] { fired.push_back(frame - start); })})));
        // Both extremes begin at 0, the node's starting x, and are updated after each frame,
        // because the excursion is over by the time the action ends.
        float lo = 0, hi = 0;
        for (int i = 0; i < 12; ++i) {
            frames(1);
            lo = std::min(lo, n->position().x);
            hi = std::max(hi, n->position().x);
        }
        // The two moves add up to 20, so anything above that is overshoot. The flag selects which
        // side is checked; an ease that does both is checked only at the end side.
        if (c.overshootsEnd) EXPECT_GT(hi, 20.0f);
        else EXPECT_LT(lo, 0.0f);
        EXPECT_EQ(n->position(), Vec2(20, 0));
        EXPECT_EQ(fired, (std::vector<int>{12}));
        EXPECT_EQ(n->runningActionCount(), 0u);
        n->removeFromParent();
    }
}

TEST_F(CompositeActionsTest, NullPartsAreLoggedAndMakeNothing) {
    LogCapture logs;
    FiniteAction* ok = DelayTime::create(1);
    // Parts are numbered from 1 in the message. One null part makes the whole composition null,
    // even when the others are good.
    EXPECT_EQ(Sequence::create({ok, nullptr}), nullptr);
    EXPECT_TRUE(logs.contains("Sequence: part 2 of 2 is null"));
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_TRUE(logs.contains("Spawn: part 1 of 1 is null"));
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_TRUE(logs.contains("Repeat: the action is null"));
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(logs.contains("RepeatForever: the action is null"));
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_TRUE(logs.contains("Ease: the inner action is null"));
}

// With no time to fill, each composition ends in the first frame it is stepped. A repeat count of
// 0 means that the inner move is not applied even once, so the node stays at the origin.
TEST_F(CompositeActionsTest, EmptyAndZeroCountCompositionsAreDoneAtOnce) {
    Node* n = addNode();
    n->runAction(Sequence::create({}));
    n->runAction(Spawn::create({}));
    n->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(5, 0)), 0));
    frames(1);
    EXPECT_EQ(n->runningActionCount(), 0u);
    EXPECT_EQ(n->position(), Vec2(0, 0));
}

} // namespace
