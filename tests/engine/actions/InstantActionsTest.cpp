/*
 * Tests actions that act at once: visibility switches, callbacks and RemoveSelf, mostly placed
 * inside sequences with delays that fix the frame on which they act. Listener records what the
 * callbacks deliver, and Watched reports the death of a node through a flag. The last test is a
 * table of callbacks that remove nodes or stop and start actions while those actions are being
 * stepped. Each row runs on a fresh node and is judged by whether the node died, where it stands
 * and whether a forbidden callback ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scheduler/SchedulingFixture.h"

using namespace eng;

namespace {

// Tells when it is destroyed.
class Watched : public Node {
public:
    explicit Watched(bool* gone) : gone_(gone) {}
    ~Watched() override { *gone_ = true; }

private:
    // Borrowed and written by the destructor, so the flag must outlive the node. In the table test
    // it is a local of the loop body, declared before the node is made.
    bool* gone_;
};

// Derives from Object because the callback actions hold a counted reference to their target.
class Listener : public Object {
public:
    void fired() { ++calls; }
    void firedOn(Node* n) { nodes.push_back(n); }
    void firedWith(Node* n, void* data) {
        nodes.push_back(n);
        data_ = data;
    }
    int calls = 0;
    std::vector<Node*> nodes;
    // Keeps the bare pointer; the test compares addresses and never reads through it.
    void* data_ = nullptr;
};

class InstantActionsTest : public engtest::SchedulingTest {};

TEST_F(InstantActionsTest, VisibilitySwitchesActWhenReached) {
    Node* n = addNode();
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create(), DelayTime::create(0.1f),
                                   ToggleVisibility::create(), DelayTime::create(0.1f), ToggleVisibility::create()}));
    std::string seen;
    for (int i = 0; i < 10; ++i) {
        frames(1);
        seen += n->isVisible() ? '+' : '-';
    }
    // A delay of 0.1 s is three frames. Hide acts on frame 1, Show on frame 3 as the first delay
    // ends, and the toggles on frames 6 and 9. An instant action takes no frame of its own,
    // otherwise the later switches would slip.
    EXPECT_EQ(seen, "--+++---++");
}

TEST_F(InstantActionsTest, CallsReachTheirTargetNodeAndData) {
    Node* n = addNode();
    Listener* l = new Listener();
    int plain = 0;
    int data = 42;
    std::function<void()> stored = [&] { plain += 10; };
    n->runAction(Sequence::create({CallFunc::create([&] { ++plain; }), CallFunc::create(stored),
                                   CallFunc::create(l, &Listener::fired), CallFuncN::create(l, &Listener::firedOn),
                                   CallFuncND::create(l, &Listener::firedWith, &data)}));
    frames(2);
    EXPECT_EQ(plain, 11);
    EXPECT_EQ(l->calls, 1);
    // Both firedOn and firedWith append the node, hence two entries; fired only counts.
    EXPECT_EQ(l->nodes, (std::vector<Node*>{n, n}));
    EXPECT_EQ(l->data_, &data);
    l->release();
}

TEST_F(InstantActionsTest, CallKeepsItsTargetObjectAliveUntilItIsDone) {
    Listener* l = new Listener();
    Node* n = addNode();
    n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(l, &Listener::fired)}));
    // One reference comes from new and one is held by the CallFunc.
    EXPECT_EQ(l->refCount(), 2u);
    l->release();   // the owner lets go before the call is due
    frames(3);      // the call lands on a live object; the sanitizer build would catch it otherwise
    EXPECT_EQ(n->runningActionCount(), 0u);
    // The fixture checks that the listener died with the finished action.
}

// One row of the table below: run starts the actions, then the loop steps the given frames and
// compares the outcome.
struct HazardCase {
    const char* name;
    // Builds what the node runs; `later` must never be called.
    std::function<void(Node* n, std::function<void()> later)> run;
    int frames;
    // True means the destructor ran, not merely that the node left its parent.
    bool nodeGone;
    Vec2 position;   // where the node is at the end, when it is still there
};

// Callbacks that remove their node, stop its actions or start new ones while the
// action manager is walking them.
TEST_F(InstantActionsTest, CallbacksThatChangeTheirOwnNodeAreSafe) {
    // Wraps the forbidden callback in an action, placed where it would run if the sequence wrongly
    // went on.
    auto never = [](std::function<void()> later) { return CallFunc::create([later] { later(); }); };
    const HazardCase cases[] = {
        {"RemoveSelf as the node's only action", [](Node* n, auto) { n->runAction(RemoveSelf::create()); }, 1, true, {}},
        {"RemoveSelf at the end of a sequence",
         [&](Node* n, auto later) {
             n->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), RemoveSelf::create(), never(later)}));
             // Still has 27 of its 30 frames to go when RemoveSelf acts on frame 3, so the node
             // goes while another action is pending.
             n->runAction(MoveBy::create(1, Vec2(5, 5)));
         },
         3, true, {}},
        {"RemoveSelf beside a longer part",
         [&](Node* n, auto later) {
             n->runAction(
                 Spawn::create({RemoveSelf::create(), Sequence::create({DelayTime::create(0.1f), never(later)})}));
         },
         5, true, {}},
        {"RemoveSelf inside a repeat",
         [&](Node* n, auto later) {
             n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}), 3));
             // Would fire on frame 6, after the first round has removed the node on frame 3. Eight
             // frames step well past that.
             n->runAction(Sequence::create({DelayTime::create(0.2f), never(later)}));
         },
         8, true, {}},
        {"RemoveSelf forever",
         [](Node* n, auto) {
             // Has no end of its own, so only the removal can finish it and let the node die.
             n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()})));
         },
         4, true, {}},
        {"callback removes its node",
         [&](Node* n, auto later) {
             n->runAction(Sequence::create({CallFuncN::create([](Node* m) { m->removeFromParent(); }), never(later)}));
         },
         3, true, {}},
        {"callback removes its node without cleanup, dropping the last reference",
         [&](Node* n, auto later) {
             // Nothing stops the sequence, but the node dies as the frame's step lets go of it.
             n->runAction(Sequence::create({CallFuncN::create([](Node* m) { m->removeFromParent(false); }),
                                            DelayTime::create(0.1f), never(later)}));
             n->runAction(MoveBy::create(1, Vec2(5, 5)));
         },
         3, true, {}},
        {"callback stops every action of its node",
         [&](Node* n, auto later) {
             n->runAction(Sequence::create({CallFuncN::create([](Node* m) { m->stopAllActions(); }), never(later)}));
             // Started second, so the stop on frame 1 comes before its first step. A single step
             // would move the node by 5/30, about 0.17, and fail the position check.
             n->runAction(MoveBy::create(1, Vec2(5, 5)));
         },
         3, false, {0, 0}},
        {"callback stops its own repeat-forever",
         [&](Node* n, auto later) {
             auto stopAll = CallFuncN::create([](Node* m) { m->stopAllActions(); });
             n->runAction(
                 RepeatForever::create(Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), stopAll, never(later)})));
         },
         9, false, {1, 0}},
        {"callback starts a new action on its node",
         [](Node* n, auto) {
             // The new move needs three frames, so four are enough whether it is first stepped on
             // frame 1 or on frame 2.
             auto start = CallFuncN::create([](Node* m) { m->runAction(MoveBy::create(0.1f, Vec2(10, 0))); });
             n->runAction(Sequence::create({start, DelayTime::create(0.1f)}));
         },
         4, false, {10, 0}},
        {"callback restarts the sequence it is in",
         [](Node* n, auto) {
             Sequence* seq = Sequence::create({MoveBy::create(0.1f, Vec2(1, 0)), CallFuncN::create([](Node* m) {
                                         // Must be taken before stopAllActions, which drops the
                                         // manager's hold on the very sequence whose callback is
                                         // running; without it runAction could be given a dead
                                         // action.
                                         Retained<Action> keep(m->getActionByTag(5));
                                         m->stopAllActions();
                                         m->runAction(keep.get());
                                     }),
                                     MoveBy::create(0.1f, Vec2(0, 100))});
             // The callback finds its own sequence by this tag. The last move, 100 upwards, would
             // change y if the old run carried on after the restart.
             seq->setTag(5);
             n->runAction(seq);
         },
         // Restarted on frame 3 and again on frame 6: each round moves 1 to the right.
         7, false, {2 + 1.0f / 3, 0}},
        {"callback removes a sibling that runs actions too",
         [&](Node* n, auto later) {
             Node* sibling = Node::create();
             // This sibling does not come from addNode, so it is given the scheduler here, before
             // it runs anything.
             sibling->setScheduler(n->scheduler());
             n->parent()->addChild(sibling);
             sibling->runAction(Sequence::create({DelayTime::create(0.1f), never(later)}));
             n->runAction(CallFuncN::create([sibling](Node*) { sibling->removeFromParent(); }));
         },
         5, false, {0, 0}},
    };
    for (const HazardCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        bool laterRan = false;
        Watched* n = addNode<Watched>(&gone);
        c.run(n, [&] { laterRan = true; });
        frames(c.frames);
        EXPECT_EQ(gone, c.nodeGone);
        EXPECT_FALSE(laterRan);
        // Once gone is set, n points at a destroyed node and must not be read.
        if (!gone) {
            EXPECT_NEAR(n->position().x, c.position.x, 1e-4);
            EXPECT_NEAR(n->position().y, c.position.y, 1e-4);
            n->removeFromParent();
        }
        // Also catches a sibling left behind by the last row.
        EXPECT_EQ(root->childCount(), 0u);
    }
}

} // namespace
