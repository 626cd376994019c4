/*
 * Checks when and in what order a scheduler calls timers, per-frame updates and actions, by
 * stepping a private clock 1/30 s at a time and comparing the frames on which calls arrived. The
 * Ticker node does the recording, and its optional callbacks let a test change the schedule from
 * inside a call. An interval of 0.1 s is three frames, so 0.4 s is twelve. The frame count runs on
 * through a test, so cases that share one subtract their starting frame. Some tests also drive
 * further schedulers by hand, to check time scales and moves between clocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scheduler/SchedulingFixture.h"

using namespace eng;
using engtest::kFrame;
using engtest::Probe;

namespace {

// Records when its timer and its per-frame update ran, in frames of the fixture.
class Ticker : public Node {
public:
    // The call is recorded before onTick runs, so in the second call the callback already sees a
    // size of 2. Nothing touches the node after onTick, which may remove it.
    void tick(float dt) {
        tickFrames.push_back(*frame);
        tickDts.push_back(dt);
        if (onTick) onTick(this);
    }
    // Does nothing; it serves as a second selector, which gets a timer apart from tick's.
    void other(float) {}
    void update(float dt) override {
        updateDts.push_back(dt);
        if (onUpdate) onUpdate(this);
    }
    // Points at the fixture's counter. tick reads through it, so a Ticker not made by addTicker
    // needs it set before a tick timer fires.
    const int* frame = nullptr;
    std::vector<int> tickFrames;
    std::vector<float> tickDts;
    std::vector<float> updateDts;
    std::function<void(Ticker*)> onTick, onUpdate;
};

class SchedulerTest : public engtest::SchedulingTest {
protected:
    Ticker* addTicker() {
        Ticker* t = addNode<Ticker>();
        t->frame = &frame;
        return t;
    }
};

// --- per-frame updates ---

TEST_F(SchedulerTest, UpdatesRunByPriorityWithTiesInSchedulingOrder) {
    std::vector<int> order;
    const int priorities[] = {3, -2, 0, 3, -2, 0};
    for (int i = 0; i < 6; ++i) {
        Ticker* t = addTicker();
        // i is captured by value, so each callback reports its own place in scheduling order.
        // Priority -2 belongs to 1 and 4, 0 to 2 and 5, 3 to 0 and 3, which gives the order below.
        t->onUpdate = [&order, i](Ticker*) { order.push_back(i); };
        t->scheduleUpdate(priorities[i]);
    }
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 5, 0, 3}));
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 4, 2, 5, 0, 3})) << "the order is stable from frame to frame";
}

TEST_F(SchedulerTest, UpdateChangesDuringAFrameTakeEffectInTheNextOne) {
    std::vector<std::string> ran;
    Ticker* late = addTicker();
    late->onUpdate = [&](Ticker*) { ran.push_back("late"); };
    Ticker* victim = addTicker();
    victim->onUpdate = [&](Ticker*) { ran.push_back("victim"); };
    Ticker* first = addTicker();
    first->onUpdate = [&](Ticker*) {
        ran.push_back("first");
        // In frame 2 late runs ahead of first, since -10 sorts before -5. The check stops it from
        // being scheduled again then.
        if (!late->isUpdateScheduled()) late->scheduleUpdate(-10);
        // victim has priority 0 and would come after first in this very frame, so the removal has
        // to count at once, not at the end of the frame.
        victim->unscheduleUpdate();
    };
    first->scheduleUpdate(-5);
    victim->scheduleUpdate(0);

    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"})) << "an update added mid-frame waits; a removed one is skipped";
    ran.clear();
    frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"late", "first"}));
}

// --- timers ---

struct TimerCase {
    const char* name;
    float interval;
    // Calls after the first: 2 means three calls in all, 0 means one.
    unsigned repeat;
    float delay;
    int frames;
    // Counted from the frame at which the timer was scheduled. A frame appears once per call, so
    // it can repeat.
    std::vector<int> fireFrames;
    float firstDt;   // what the first call gets
    float laterDt;   // what the calls after it get
};

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirTimesFallIn) {
    // A delay replaces the first interval instead of adding to it: 0.2 s, then 0.1 s, gives frames
    // 6 and 9. An interval of 0.05 s is one and a half frames, so calls due at 1.5, 3, 4.5 and 6
    // land on frames 2, 3, 5 and 6. At 0.01 s the first frame covers three calls, and the
    // remaining two come in frame 2.
    const TimerCase cases[] = {
        {"every 0.1 s", 0.1f, kRepeatForever, 0, 10, {3, 6, 9}, 0.1f, 0.1f},
        {"repeat 2 means 3 calls", 0.1f, 2, 0, 15, {3, 6, 9}, 0.1f, 0.1f},
        {"delay, then the interval", 0.1f, 1, 0.2f, 15, {6, 9}, 0.2f, 0.1f},
        {"once after a delay", 0, 0, 0.2f, 10, {6}, 0.2f, 0},
        {"every frame", 0, kRepeatForever, 0, 4, {1, 2, 3, 4}, kFrame, kFrame},
        {"every frame after a delay", 0, kRepeatForever, 0.1f, 6, {3, 4, 5, 6}, 0.1f, kFrame},
        {"leftover time carries over", 0.05f, kRepeatForever, 0, 9, {2, 3, 5, 6, 8, 9}, 0.05f, 0.05f},
        {"several calls in one long frame", 0.01f, 4, 0, 4, {1, 1, 1, 2, 2}, 0.01f, 0.01f},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* t = addTicker();
        int startFrame = frame;
        t->schedule(&Ticker::tick, c.interval, c.repeat, c.delay);
        frames(c.frames);
        std::vector<int> relative;
        for (int f : t->tickFrames) relative.push_back(f - startFrame);
        EXPECT_EQ(relative, c.fireFrames);
        // The first call after a delay gets the delay as dt. Otherwise a timer gets its interval,
        // even when several calls share a frame, or the frame time if the interval is 0.
        for (size_t i = 0; i < t->tickDts.size(); ++i)
            EXPECT_FLOAT_EQ(t->tickDts[i], i == 0 ? c.firstDt : c.laterDt) << "call " << i;
        bool finite = c.repeat != kRepeatForever;
        EXPECT_EQ(t->isScheduled(&Ticker::tick), !finite) << "a finished timer is gone";
        // Timers that repeat forever would go on running through the next cases if the node
        // stayed.
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAndLeavesNoTimer) {
    Ticker* t = addTicker();
    size_t before = clock->timerCount();
    t->scheduleOnce(&Ticker::tick, 0);
    EXPECT_EQ(clock->timerCount(), before + 1);
    frames(5);
    EXPECT_EQ(t->tickFrames, (std::vector<int>{1}));
    EXPECT_EQ(clock->timerCount(), before);
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainReplacesIt) {
    Ticker* t = addTicker();
    t->schedule(&Ticker::tick, 0.1f);
    // Takes the place of the 0.1 s timer, so no call comes at frame 3 and the first is at frame 6.
    // The other selector keeps its own timer, hence two in all.
    t->schedule(&Ticker::tick, 0.2f);
    t->schedule(&Ticker::other, 0.1f);
    EXPECT_EQ(clock->timerCount(), 2u);
    frames(6);
    EXPECT_EQ(t->tickFrames, (std::vector<int>{6}));
}

TEST_F(SchedulerTest, TimerCanUnscheduleItselfFromItsCall) {
    Ticker* t = addTicker();
    t->onTick = [](Ticker* self) {
        // True in the second call, at frame 6. Calls at 9, 12 and 15 would follow if the timer
        // were still there.
        if (self->tickFrames.size() == 2) self->unschedule(&Ticker::tick);
    };
    t->schedule(&Ticker::tick, 0.1f);
    frames(15);
    EXPECT_EQ(t->tickFrames, (std::vector<int>{3, 6}));
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
    EXPECT_EQ(clock->timerCount(), 0u);
}

TEST_F(SchedulerTest, TimerCanRescheduleItselfFromItsCall) {
    Ticker* t = addTicker();
    t->onTick = [](Ticker* self) {
        if (self->tickFrames.size() == 2) {
            self->unschedule(&Ticker::tick);
            // The new timer needs six frames per call: 12 and 18. By then the size is past 2, so
            // the switch happens once.
            self->schedule(&Ticker::tick, 0.2f);
        }
    };
    t->schedule(&Ticker::tick, 0.1f);
    frames(19);
    // The new timer counts from the frame after the switch at frame 6.
    EXPECT_EQ(t->tickFrames, (std::vector<int>{3, 6, 12, 18}));
    EXPECT_EQ(clock->timerCount(), 1u);

    // Replacing without unscheduling first behaves the same.
    Ticker* u = addTicker();
    int start = frame;
    u->onTick = [](Ticker* self) {
        // Repeat 0 allows one more call, and with delay 0 it waits the 0.1 s interval, so it comes
        // at frame 6. The old endless timer must not survive beside it.
        if (self->tickFrames.size() == 1) self->schedule(&Ticker::tick, 0.1f, 0, 0);
    };
    u->schedule(&Ticker::tick, 0.1f);
    frames(12);
    std::vector<int> relative;
    for (int f : u->tickFrames) relative.push_back(f - start);
    EXPECT_EQ(relative, (std::vector<int>{3, 6}));
    EXPECT_FALSE(u->isScheduled(&Ticker::tick));
}

// --- pausing ---

struct PauseCase {
    const char* name;
    // The parent is passed too, because one case pauses by taking the node off the stage.
    std::function<void(Node* parent, Node* n)> pause, resume;
};

TEST_F(SchedulerTest, PausedTargetStopsTimersActionsAndUpdateAndGoesOnWhereItWas) {
    const PauseCase cases[] = {
        {"pauseSchedulerAndActions", [](Node*, Node* n) { n->pauseSchedulerAndActions(); },
         [](Node*, Node* n) { n->resumeSchedulerAndActions(); }},
        {"off stage and back", [](Node* parent, Node* n) { parent->removeChild(n, false); },
         [](Node* parent, Node* n) { parent->addChild(n); }},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking the node off stage drops the parent's reference and frames() drains the pool, so
        // this reference keeps the node alive meanwhile.
        Retained<Ticker> t(addTicker());
        int start = frame;
        t->schedule(&Ticker::tick, 0.1f);
        t->scheduleUpdate();
        t->runAction(MoveTo::create(0.4f, Vec2(120, 0)));

        frames(3);
        // In the off-stage case the false given to removeChild skips cleanup, which lets the timer
        // and the action survive until the node returns.
        c.pause(root, t.get());
        Vec2 held = t->position();
        frames(10);
        EXPECT_EQ(t->position(), held);
        EXPECT_EQ(t->updateDts.size(), 3u);
        EXPECT_EQ(t->tickFrames.size(), 1u);

        c.resume(root, t.get());
        frames(8);
        EXPECT_EQ(t->runningActionCount(), 1u) << "3 + 8 active frames: not done";
        frames(1);
        EXPECT_EQ(t->runningActionCount(), 0u);
        EXPECT_EQ(t->position(), Vec2(120, 0));
        std::vector<int> relative;
        for (int f : t->tickFrames) relative.push_back(f - start);
        // Ten paused frames shift the later calls: active frames 6, 9 and 12 are frames 16, 19 and
        // 22.
        EXPECT_EQ(relative, (std::vector<int>{3, 16, 19, 22}));
        EXPECT_EQ(t->updateDts.size(), 12u);
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, UpdateOnlyPauseKeepsTimersAndActionsRunning) {
    Ticker* t = addTicker();
    t->scheduleUpdate();
    t->schedule(&Ticker::tick, 0.1f);
    t->runAction(MoveTo::create(0.4f, Vec2(30, 0)));
    frames(1);
    // Halts update alone. The timer and the move get 1 frame before and 11 after, the 12 that the
    // 0.4 s move needs.
    t->setUpdatePaused(true);
    frames(11);
    EXPECT_EQ(t->updateDts.size(), 1u);
    EXPECT_EQ(t->tickFrames, (std::vector<int>{3, 6, 9, 12}));
    EXPECT_EQ(t->position(), Vec2(30, 0));
    EXPECT_EQ(t->runningActionCount(), 0u);
    t->setUpdatePaused(false);
    frames(1);
    EXPECT_EQ(t->updateDts.size(), 2u);
}

// --- several clocks ---

TEST_F(SchedulerTest, EachSchedulerRunsAtItsOwnTimeScale) {
    struct ScaleCase {
        float scale;
        // Twelve frames divided by the scale: 0.5 gives 24, 3 gives 4.
        int framesToEnd;
    };
    const ScaleCase cases[] = {{1, 12}, {0.5f, 24}, {2, 6}, {3, 4}, {0.25f, 48}};
    // The loop below drains the pool on each frame, so schedulers and nodes must be held here to
    // last.
    std::vector<Retained<Scheduler>> clocks;
    std::vector<Retained<Node>> nodes;
    for (const ScaleCase& c : cases) {
        Scheduler* s = Scheduler::create();
        s->setTimeScale(c.scale);
        Node* n = Node::create();
        n->setScheduler(s);
        // These nodes have no parent to bring them on stage, and work on an off-stage node is
        // paused, so onEnter is called by hand and matched by onExit at the end.
        n->onEnter();
        n->runAction(MoveTo::create(0.4f, Vec2(10, 10)));
        clocks.emplace_back(s);
        nodes.emplace_back(n);
    }
    for (int f = 1; f <= 48; ++f) {
        for (auto& s : clocks) s->update(kFrame);
        AutoreleasePool::instance().drain();
        for (size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "scale " << cases[i].scale << " frame " << f);
            bool running = f < cases[i].framesToEnd;
            EXPECT_EQ(nodes[i]->runningActionCount(), running ? 1u : 0u);
            if (!running) {
                EXPECT_EQ(nodes[i]->position(), Vec2(10, 10));
            }
        }
    }
    for (size_t i = 0; i < clocks.size(); ++i)
        EXPECT_NEAR(clocks[i]->elapsed(), 48 * kFrame * cases[i].scale, 1e-6);
    for (auto& n : nodes) n->onExit();
}

TEST_F(SchedulerTest, NodeOnAFastSecondClockRunsAtFourTimesRealTime) {
    // A battle clock at time scale 2, advanced by its owner with twice the frame time.
    Retained<Scheduler> battle(Scheduler::create());
    battle->setTimeScale(2);
    Node* owner = addNode();
    // The two factors multiply: 2 * dt passed in and a time scale of 2 make four. The lambda holds
    // a plain pointer without a reference, so the update is unscheduled below before battle goes
    // out of scope.
    clock->scheduleUpdate(owner, 0, false, [battle = battle.get()](float dt) { battle->update(2 * dt); });

    Ticker* fast = addTicker();
    fast->setScheduler(battle.get());
    fast->schedule(&Ticker::tick, 0.4f);
    fast->scheduleUpdate();
    fast->runAction(MoveTo::create(0.4f, Vec2(50, 0)));
    Ticker* slow = addTicker();
    slow->runAction(MoveTo::create(0.4f, Vec2(50, 0)));

    // Two frames cover 8/30 s on the fast clock, short of 0.4 s; the third reaches 12/30 s.
    frames(2);
    EXPECT_EQ(fast->runningActionCount(), 1u);
    EXPECT_TRUE(fast->tickFrames.empty());
    frames(1);
    EXPECT_EQ(fast->runningActionCount(), 0u);
    EXPECT_EQ(fast->position(), Vec2(50, 0));
    EXPECT_EQ(fast->tickFrames, (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(fast->updateDts.at(0), 4 * kFrame);
    frames(8);
    EXPECT_EQ(slow->runningActionCount(), 1u) << "the main clock is not sped up";
    frames(1);
    EXPECT_EQ(slow->position(), Vec2(50, 0));
    clock->unscheduleUpdate(owner);
}

TEST_F(SchedulerTest, MovingANodeToAnotherSchedulerKeepsItsProgress) {
    Retained<Scheduler> other(Scheduler::create());
    Ticker* t = addTicker();
    t->schedule(&Ticker::tick, 0.4f);
    t->scheduleUpdate();
    int calls = 0;
    t->runAction(MoveTo::create(0.4f, Vec2(120, 0)));
    // 0.3 s is nine frames: six on the first clock and three on the other.
    t->runAction(Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { calls++; })}));
    frames(6);
    ASSERT_EQ(t->runningActionCount(), 2u);

    t->setScheduler(other.get());
    EXPECT_EQ(clock->timerCount(), 0u);
    EXPECT_FALSE(clock->isUpdateScheduled(t));
    EXPECT_FALSE(clock->actions().hasTarget(t));
    EXPECT_EQ(other->timerCount(), 1u);
    EXPECT_TRUE(other->isUpdateScheduled(t));
    EXPECT_EQ(other->actions().runningCount(t), 2u);

    // frames() steps just the fixture's clock, so this steps both and keeps the frame count and
    // the draining going. The old clock runs too, to show that nothing of t stayed there.
    auto both = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            clock->update(kFrame);
            other->update(kFrame);
            AutoreleasePool::instance().drain();
        }
    };
    both(3);
    EXPECT_EQ(calls, 1) << "the delay went on from 0.2 s";
    both(2);
    EXPECT_EQ(t->runningActionCount(), 1u);
    EXPECT_TRUE(t->tickFrames.empty());
    both(1);
    EXPECT_EQ(t->runningActionCount(), 0u);
    EXPECT_EQ(t->position(), Vec2(120, 0));
    EXPECT_EQ(t->tickFrames, (std::vector<int>{12}));
    EXPECT_EQ(t->updateDts.size(), 12u) << "one update a frame, never from both clocks";
    EXPECT_EQ(calls, 1);
    t->removeFromParent();   // cleanup on the new clock
    EXPECT_EQ(other->timerCount(), 0u);
}

TEST_F(SchedulerTest, MovingAnOffStageNodeKeepsItPaused) {
    Retained<Scheduler> other(Scheduler::create());
    Retained<Ticker> t(makeAutoreleased<Ticker>());
    t->frame = &frame;
    t->setScheduler(clock);
    // t is not on stage, so what is scheduled here starts out paused; the change of scheduler has
    // to take that state along.
    t->schedule(&Ticker::tick, 0.1f);
    t->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
    t->setScheduler(other.get());
    EXPECT_TRUE(other->isTargetPaused(t.get()));
    for (int i = 0; i < 5; ++i) other->update(kFrame);
    EXPECT_TRUE(t->tickFrames.empty());
    EXPECT_EQ(t->position(), Vec2(0, 0));
    // Entering the stage sets the paused work going. Stepping other directly leaves the frame
    // counter still, so the number of calls is checked, not their frames.
    t->onEnter();
    for (int i = 0; i < 3; ++i) other->update(kFrame);
    EXPECT_EQ(t->tickFrames.size(), 1u);
    EXPECT_EQ(t->position(), Vec2(5, 0));
    t->onExit();
    t->cleanup();
}

// --- teardown ---

TEST_F(SchedulerTest, TornDownNodeLeavesNothingScheduled) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "removed with cleanup" : "destroyed without cleanup");
        // Emptied before the counts are taken, so objects waiting in the pool do not die later and
        // skew the comparison.
        AutoreleasePool::instance().drain();
        size_t timersBefore = clock->timerCount();
        long liveBefore = Object::liveCount();
        {
            Ticker* t = addTicker();
            t->schedule(&Ticker::tick, 0.1f);
            t->schedule(&Ticker::other, 0.05f, 3, 0.2f);
            t->scheduleUpdate(-1);
            Ticker* child = makeAutoreleased<Ticker>();
            child->setScheduler(clock);
            t->addChild(child);
            child->schedule(&Ticker::other, 0.1f);
            child->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
            t->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), CallFuncN::create([](Node* n) { n->setTag(7); })})));
            t->runAction(MoveTo::create(2.0f, Vec2(9, 9)));
            // Four frames take the 0.1 s actions through one round and into the next, so the
            // removal catches them midway.
            frames(4);
            EXPECT_GT(clock->timerCount(), timersBefore);
            // With cleanup false, destroying the node has to be enough to clear its timers,
            // updates and actions.
            root->removeChild(t, cleanup);
        }
        AutoreleasePool::instance().drain();
        EXPECT_EQ(clock->timerCount(), timersBefore);
        EXPECT_EQ(Object::liveCount(), liveBefore);
        frames(5);   // nothing of the dead node may run (the sanitizer build catches it)
    }
}

TEST_F(SchedulerTest, CallbackMayRemoveItsOwnNode) {
    long liveBefore = Object::liveCount();
    Ticker* byTimer = addTicker();
    // Runs at frame 3, from inside the scheduler's own update, so the scheduler must cope with a
    // target that vanishes while its timers are being called.
    byTimer->onTick = [](Ticker* self) { self->removeFromParent(); };
    byTimer->schedule(&Ticker::tick, 0.1f);
    byTimer->schedule(&Ticker::other, 0.1f);   // comes later in the same frame
    Ticker* byUpdate = addTicker();
    // Goes in frame 1, long before its one-second move ends, so the running action has to be
    // dropped with it.
    byUpdate->onUpdate = [](Ticker* self) { self->removeFromParent(); };
    byUpdate->scheduleUpdate();
    byUpdate->runAction(MoveBy::create(1, Vec2(1, 1)));
    frames(4);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(clock->timerCount(), 0u);
    EXPECT_EQ(Object::liveCount(), liveBefore);
}

} // namespace
