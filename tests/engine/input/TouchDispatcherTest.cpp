/*
 * Checks which handlers hear a touch from its start to its end. A began event is offered in
 * ascending priority, with later registrations first among equals; returning true claims the
 * touch, and a claimer that swallows stops the offer there. Moves, ends and cancels then go by
 * touch id to the claimers. Recorders write their callbacks into one shared journal, and their
 * hooks add, remove or destroy handlers in the middle of a dispatch. The dispatcher is a
 * process-wide instance, so it is emptied around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"
#include "engine/input/InputEvent.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using eng::Touch;
using eng::TouchDispatcher;
using eng::Vec2;

using Journal = std::vector<std::string>;

// Writes "name:phase" for every callback; the hooks let a case act mid-dispatch.
class Recorder : public eng::TouchHandler {
public:
    Recorder(std::string name, Journal& journal, bool claims) : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool onTouchBegan(Touch* t) override {
        note("began");
        if (onBegan) onBegan(t);
        // The hook has already run here, so a handler can still answer true after removing itself.
        // A negative onlyId puts no limit on which touches are claimed.
        return claims_ && (onlyId < 0 || t->id() == onlyId);
    }
    void onTouchMoved(Touch* t) override {
        note("moved");
        if (onMoved) onMoved(t);
    }
    void onTouchEnded(Touch* t) override {
        note("ended");
        if (onEnded) onEnded(t);
    }
    void onTouchCancelled(Touch*) override { note("cancelled"); }

    std::function<void(Touch*)> onBegan, onMoved, onEnded;
    int onlyId = -1;   // claims only this touch when set

private:
    void note(const char* phase) { journal_.push_back(name_ + ":" + phase); }
    std::string name_;
    Journal& journal_;
    bool claims_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { td().removeAll(); }
    void TearDown() override {
        td().removeAll();
        // Restored here and not in the test that sets the manual clock, so that a failed assertion
        // cannot leave time standing still for later tests.
        eng::Clock::setReal();
    }
    static TouchDispatcher& td() { return TouchDispatcher::instance(); }
    Recorder& add(const std::string& name, int priority, bool swallows, bool claims) {
        // The dispatcher keeps raw pointers and callers keep references. Holding each recorder
        // through a unique_ptr keeps its address fixed when the vector grows.
        handlers_.push_back(std::make_unique<Recorder>(name, journal, claims));
        td().addHandler(handlers_.back().get(), priority, swallows);
        return *handlers_.back();
    }
    // Plays one whole touch under a single id. The end matters even to tests that look at the
    // beginning, since it stops the id from staying live.
    void tap(int id = 1) {
        td().handleBegan(id, {10, 10});
        td().handleMoved(id, {12, 12});
        td().handleEnded(id, {12, 12});
    }
    // Declared before the recorders because they refer to it, so it is destroyed after them.
    Journal journal;
    std::vector<std::unique_ptr<Recorder>> handlers_;
};

struct HandlerSpec {
    const char* name;
    int priority;
    bool swallows;
    bool claims;
};

struct RoutingCase {
    const char* what;
    std::vector<HandlerSpec> handlers;   // in registration order
    Journal expected;                     // for one began, moved, ended
};

// GoogleTest finds this by argument-dependent lookup and prints the description for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.what; }

class TouchRoutingTest : public TouchDispatcherTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(TouchRoutingTest, BeganMovedEndedReachTheRightHandlers) {
    // Registration follows the table's order, which decides ties between equal priorities.
    for (const HandlerSpec& h : GetParam().handlers) add(h.name, h.priority, h.swallows, h.claims);
    tap();
    EXPECT_EQ(journal, GetParam().expected) << GetParam().what;
    // Holds even for cases where nobody claimed the touch, so an unclaimed touch must not stay on
    // record.
    EXPECT_EQ(td().activeTouchCount(), 0u);
}

// In the last case B at -128 is asked first and declines. C and D tie at 0, so D, registered
// later, goes next and claims without swallowing; C then claims and swallows, and A at 5 is never
// asked. The menu case depends on kMenuTouchPriority being below 0: in a tie the layer, registered
// later, would be asked first.
const RoutingCase kRoutingCases[] = {
    {"lower priority values are asked first",
     {{"A", 0, false, false}, {"B", -10, false, false}, {"C", 10, false, false}},
     {"B:began", "A:began", "C:began"}},
    {"equal priorities: the last registered is asked first",
     {{"A", 0, false, false}, {"B", 0, false, false}, {"C", 0, false, false}},
     {"C:began", "B:began", "A:began"}},
    {"only the claimer gets moved and ended",
     {{"A", 0, false, true}, {"B", -1, false, false}},
     {"B:began", "A:began", "A:moved", "A:ended"}},
    {"a swallowing claimer keeps the began from later handlers",
     {{"A", 0, false, true}, {"B", -1, true, true}},
     {"B:began", "B:moved", "B:ended"}},
    {"a swallower that does not claim lets the touch go on",
     {{"A", 0, false, true}, {"B", -1, true, false}},
     {"B:began", "A:began", "A:moved", "A:ended"}},
    {"claimers that do not swallow share the touch in asking order",
     {{"A", 0, false, true}, {"B", 0, false, true}},
     {"B:began", "A:began", "B:moved", "A:moved", "B:ended", "A:ended"}},
    {"a menu registered before the layer still comes first",
     {{"menu", eng::kMenuTouchPriority, true, true}, {"layer", 0, true, true}},
     {"menu:began", "menu:moved", "menu:ended"}},
    {"mixed priorities, ties and a swallower",
     {{"A", 5, false, true}, {"B", -128, false, false}, {"C", 0, true, true}, {"D", 0, false, true}},
     {"B:began", "D:began", "C:began", "D:moved", "C:moved", "D:ended", "C:ended"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TouchRoutingTest, ::testing::ValuesIn(kRoutingCases));

TEST_F(TouchDispatcherTest, RegisteringAgainTakesTheNewPriorityAndKeepsTheClaim) {
    Recorder& a = add("A", 0, false, true);
    add("B", -5, false, true);
    td().handleBegan(1, {0, 0});
    // A moves from behind B (0 against -5) to in front of it (-10) while both hold the touch. The
    // moved event already follows the new order, and the handler count shows the entry was changed
    // and not doubled.
    td().addHandler(&a, -10, false);
    EXPECT_EQ(td().handlerCount(), 2u);
    td().handleMoved(1, {1, 1});
    EXPECT_EQ(journal, (Journal{"B:began", "A:began", "A:moved", "B:moved"}));
}

TEST_F(TouchDispatcherTest, TouchCarriesLocationsDeltaAndClockTime) {
    eng::Clock::setManual(5000);
    Recorder& r = add("A", 0, false, true);
    std::vector<std::string> seen;
    auto describe = [&](Touch* t) {
        // Formatting inside the callback captures the values of that moment; the touch is not kept
        // for reading after the event.
        char buf[160];
        std::snprintf(buf, sizeof buf, "id%d at(%g,%g) prev(%g,%g) start(%g,%g) delta(%g,%g) t%lld", t->id(),
                      t->location().x, t->location().y, t->previousLocation().x, t->previousLocation().y,
                      t->startLocation().x, t->startLocation().y, t->delta().x, t->delta().y,
                      static_cast<long long>(t->timestampMs()));
        seen.push_back(buf);
    };
    // The same description serves all three phases, so the strings below line up one to one with
    // the events sent.
    r.onBegan = r.onMoved = r.onEnded = describe;
    td().handleBegan(7, {10, 20});
    eng::Clock::advanceMs(16);
    td().handleMoved(7, {15, 26});
    eng::Clock::advanceMs(17);
    td().handleEnded(7, {18, 30});
    // The previous location is that of the preceding event, not of the start: the last delta is
    // (18 - 15, 30 - 26) = (3, 4). On the first event all three locations are equal, which gives a
    // delta of (0, 0). The times are 5000, then + 16, then + 17.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "id7 at(10,20) prev(10,20) start(10,20) delta(0,0) t5000",
                        "id7 at(15,26) prev(10,20) start(10,20) delta(5,6) t5016",
                        "id7 at(18,30) prev(15,26) start(10,20) delta(3,4) t5033",
                    }));
}

TEST_F(TouchDispatcherTest, TouchesWithDifferentIdsGoToTheirOwnClaimers) {
    add("A", 0, true, true);
    Recorder& p = add("P", -2, true, true);
    // P is asked first about both touches. It declines touch 1, which passes on to A, and swallows
    // touch 2, so A never hears of that one.
    p.onlyId = 2;
    td().handleBegan(1, {0, 0});
    td().handleBegan(2, {50, 50});
    // The two touches are interleaved on purpose: routing has to go by id, not by which touch
    // began or moved last.
    td().handleMoved(2, {51, 51});
    td().handleMoved(1, {1, 1});
    td().handleEnded(1, {1, 1});
    td().handleEnded(2, {51, 51});
    EXPECT_EQ(journal, (Journal{"P:began", "A:began", "P:began", "P:moved", "A:moved", "A:ended", "P:ended"}));
}

TEST_F(TouchDispatcherTest, CancelGoesToClaimersOnly) {
    add("A", 0, false, true);
    add("B", -1, false, false);
    td().handleBegan(1, {0, 0});
    // Cancelling ends the touch just as an end does, so the id is forgotten and the end that
    // follows finds no claimer.
    td().handleCancelled(1, {0, 0});
    td().handleEnded(1, {0, 0});   // already over: nobody hears it
    EXPECT_EQ(journal, (Journal{"B:began", "A:began", "A:cancelled"}));
}

TEST_F(TouchDispatcherTest, BeganAgainForALiveIdCancelsTheOldTouchFirst) {
    eng::LogCapture logs;
    add("A", 0, false, true);
    td().handleBegan(3, {0, 0});
    // The id is still live, so the first touch is closed with a cancel before the new began is
    // offered. The claimer thus sees each began matched by a cancel or an end.
    td().handleBegan(3, {5, 5});
    td().handleEnded(3, {5, 5});
    EXPECT_EQ(journal, (Journal{"A:began", "A:cancelled", "A:began", "A:ended"}));
    EXPECT_TRUE(logs.contains("Touch 3 began again before it ended; cancelling the old one"));
}

TEST_F(TouchDispatcherTest, EventsForUnknownTouchesAreIgnored) {
    add("A", 0, false, true);
    // No began was sent for this id, so there is no claimer to route to, although a willing
    // handler is registered.
    td().handleMoved(9, {0, 0});
    td().handleEnded(9, {0, 0});
    td().handleCancelled(9, {0, 0});
    EXPECT_TRUE(journal.empty());
}

// Removal and addition while a touch is being handled.

TEST_F(TouchDispatcherTest, HandlerRemovingItselfOnBeganGetsNothingMore) {
    Recorder& a = add("A", 0, false, true);
    add("B", 1, false, true);
    // The recorder still returns true after this, but a handler that is gone by then does not
    // become a claimer. The touch goes on to B as if A had declined it.
    a.onBegan = [&](Touch*) { td().removeHandler(&a); };
    tap();
    EXPECT_EQ(journal, (Journal{"A:began", "B:began", "B:moved", "B:ended"}));
    EXPECT_FALSE(td().hasHandler(&a));
}

TEST_F(TouchDispatcherTest, HandlerRemovedByAnEarlierOneIsNotAsked) {
    Recorder& a = add("A", 0, false, true);
    Recorder& b = add("B", 1, false, true);
    // B has not been asked yet when it is removed, so the rest of this began must check that a
    // handler is still registered before calling it.
    a.onBegan = [&](Touch*) { td().removeHandler(&b); };
    tap();
    EXPECT_EQ(journal, (Journal{"A:began", "A:moved", "A:ended"}));
}

TEST_F(TouchDispatcherTest, ClaimerRemovedDuringMovedOfAnotherMissesTheRest) {
    Recorder& a = add("A", 0, false, true);
    Recorder& b = add("B", 1, false, true);
    // B already holds the touch. It misses the moved event in progress as well as the end, so its
    // claim goes with its registration.
    a.onMoved = [&](Touch*) { td().removeHandler(&b); };
    tap();
    EXPECT_EQ(journal, (Journal{"A:began", "B:began", "A:moved", "A:ended"}));
}

TEST_F(TouchDispatcherTest, ClaimerRemovedDuringEndedOfAnotherIsNotCalled) {
    Recorder& a = add("A", 0, false, true);
    Recorder& b = add("B", 1, false, true);
    // The same removal one phase later: B has heard the moved event, and just its end is dropped.
    a.onEnded = [&](Touch*) { td().removeHandler(&b); };
    tap();
    EXPECT_EQ(journal, (Journal{"A:began", "B:began", "A:moved", "B:moved", "A:ended"}));
}

TEST_F(TouchDispatcherTest, HandlerAddedDuringDispatchWaitsForTheNextTouch) {
    Recorder& a = add("A", 0, false, false);
    // Built by hand because add() would register it straight away, and here it has to join during
    // the dispatch.
    Recorder late("late", journal, true);
    a.onBegan = [&](Touch*) {
        // The hook runs for both taps; the check keeps the second one from registering the handler
        // again.
        if (!td().hasHandler(&late)) td().addHandler(&late, -50, false);
    };
    tap(1);
    // Priority -50 would put the newcomer ahead of A, yet it hears nothing of the touch during
    // which it joined.
    EXPECT_EQ(journal, (Journal{"A:began"}));
    journal.clear();
    tap(2);
    EXPECT_EQ(journal, (Journal{"late:began", "A:began", "late:moved", "late:ended"}));
}

TEST_F(TouchDispatcherTest, HandlerRemovedWhileHoldingATouchGetsNothingMore) {
    Recorder& a = add("A", 0, false, true);
    td().handleBegan(1, {0, 0});
    // Here the removal happens between events, with no dispatch running, and still drops the
    // claim.
    td().removeHandler(&a);
    td().handleMoved(1, {1, 1});
    td().handleEnded(1, {1, 1});
    // Registered again, it does not inherit the touch it lost.
    td().addHandler(&a, 0, false);
    td().handleBegan(2, {0, 0});
    td().handleEnded(2, {0, 0});
    EXPECT_EQ(journal, (Journal{"A:began", "A:began", "A:ended"}));
}

TEST_F(TouchDispatcherTest, DestroyedHandlerIsNeverCalled) {
    auto a = std::make_unique<Recorder>("A", journal, true);
    auto b = std::make_unique<Recorder>("B", journal, true);
    td().addHandler(a.get(), 0, false);
    td().addHandler(b.get(), 1, false);
    // Recorder does nothing in a destructor, so leaving the dispatcher has to happen in the
    // handler base class. B is a claimer still waiting for this very moved event, so a pointer
    // kept for the walk would dangle.
    a->onMoved = [&](Touch*) { b.reset(); };   // destroyed mid-dispatch, while holding the touch
    tap();
    EXPECT_EQ(journal, (Journal{"A:began", "B:began", "A:moved", "A:ended"}));
    EXPECT_EQ(td().handlerCount(), 1u);
    a.reset();
    EXPECT_EQ(td().handlerCount(), 0u);
}

// An engine object that drops its own last reference from its callback, as a popup's
// close button does; the dispatcher must keep it alive until the callback returns.
class SelfReleasing : public eng::Object, public eng::TouchHandler {
public:
    // Claiming is required for the end to arrive at all.
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override {
        // Removal comes before release(), while the object's own reference is still held.
        TouchDispatcher::instance().removeHandler(this);
        release();
        ended = true;   // still ours to write
    }
    bool ended = false;
};

TEST_F(TouchDispatcherTest, ObjectHandlerReleasingItselfInItsCallbackSurvivesTheCall) {
    // Compared with a starting count instead of zero, since other engine objects may be alive at
    // this point.
    long before = eng::Object::liveCount();
    auto* h = new SelfReleasing();
    td().addHandler(h, 0, true);
    // The object is gone once this returns, so h must not be used below. The live count also shows
    // that the dispatcher let go of its own hold.
    tap();
    EXPECT_EQ(eng::Object::liveCount(), before);
    EXPECT_EQ(td().handlerCount(), 0u);
}

TEST_F(TouchDispatcherTest, DeliverInputRoutesTouchEvents) {
    add("A", 0, false, true);
    using K = eng::InputEvent::Kind;
    // Both touches use id 4. The second began causes no cancel because the first touch has already
    // ended.
    for (K k : {K::TouchBegan, K::TouchMoved, K::TouchEnded, K::TouchBegan, K::TouchCancelled}) {
        eng::InputEvent e;
        e.kind = k;
        e.touchId = 4;
        e.point = Vec2(1, 2);
        eng::deliverInput(e);
    }
    EXPECT_EQ(journal, (Journal{"A:began", "A:moved", "A:ended", "A:began", "A:cancelled"}));
}

} // namespace
