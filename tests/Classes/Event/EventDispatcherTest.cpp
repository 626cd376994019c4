/*
 * Exercises the event bus with Probe targets that write each call into a shared journal, so one
 * comparison checks which handlers ran and in what order. Reference counts show when the bus
 * retains and releases a target. The later tests give a probe an action that registers, removes or
 * dispatches from inside its own handler, which pins down what the bus must do when its list
 * changes under a running dispatch. The last test covers the process-wide bus at exit, in a child
 * process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "engine/base/Log.h"

namespace {

// The format must take an int and then a pointer, in that order. Using the same printf formatting
// as the expected log lines avoids guessing how the platform prints %p.
std::string withPointer(const char* format, int id, const void* p) {
    char line[128];
    std::snprintf(line, sizeof line, format, id, p);
    return line;
}

// A handler target that writes "<name>:<id>" into a shared journal and then runs an
// optional action, which is where tests change the bus during a dispatch.
class Probe : public eng::Object {
public:
    // The flag lives outside the probe, so a test can ask whether the probe has been destroyed
    // without touching the probe itself.
    Probe(std::string name, std::vector<std::string>* journal, bool* destroyed = nullptr)
        : name_(std::move(name)), journal_(journal), destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

    // The call is noted before the action runs, so whatever the action dispatches appears after it
    // in the journal. The action comes last because it may take this probe off the bus.
    void onEvent(int id, const void* data) {
        journal_->push_back(name_ + ":" + std::to_string(id));
        lastData = data;
        if (action) action(id);
    }
    // A second handler with a different mark, to tell which of two registrations on the same
    // target was kept.
    void onOther(int id, const void*) { journal_->push_back(name_ + "-other:" + std::to_string(id)); }

    std::function<void(int)> action;
    const void* lastData = nullptr;

private:
    std::string name_;
    std::vector<std::string>* journal_;
    bool* destroyed_;
};

using Journal = std::vector<std::string>;

class EventDispatcherTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the holders, then the bus with the references it
    // still has, then the journal. The journal must stay first because the probes keep a pointer
    // to it.
    Journal journal;
    EventDispatcher bus;
    eng::Retained<Probe> a, b, c;

    void SetUp() override {
        a = make("A");
        b = make("B");
        c = make("C");
    }
    // A new object starts with one reference and the holder adds a second; after the release the
    // count is 1. The tests build on that: 1 means the bus holds nothing, 2 means one
    // registration.
    eng::Retained<Probe> make(const char* name) {
        Probe* p = new Probe(name, &journal);
        eng::Retained<Probe> holder(p);
        p->release();   // the holder keeps the only reference
        return holder;
    }
};

TEST_F(EventDispatcherTest, SecondRegistrationOfATargetKeepsTheFirstHandler) {
    eng::LogCapture log;
    bus.registerHandler(kEventFighterUnlock, a.get(), &Probe::onEvent, 0);
    bus.registerHandler(kEventFighterUnlock, a.get(), &Probe::onOther, 0);
    EXPECT_EQ(2u, a->refCount());   // retained once, by the first registration
    EXPECT_EQ(1u, bus.handlerCount(kEventFighterUnlock));
    EXPECT_TRUE(log.contains(withPointer("Try to register handler again (%d , %p)", 7, a.get())));

    bus.dispatchEvent(kEventFighterUnlock, nullptr);
    EXPECT_EQ(Journal({"A:7"}), journal);
}

TEST_F(EventDispatcherTest, HandlersRunInRegistrationOrderWithTheSendersData) {
    bus.registerHandler(5000, a.get(), &Probe::onEvent);
    bus.registerHandler(5000, b.get(), &Probe::onEvent);
    bus.registerHandler(5000, c.get(), &Probe::onEvent);
    int payload[2] = {3, 4};
    bus.dispatchEvent(5000, payload);
    EXPECT_EQ(Journal({"A:5000", "B:5000", "C:5000"}), journal);
    EXPECT_EQ(payload, a->lastData);
    EXPECT_EQ(payload, b->lastData);
    EXPECT_EQ(payload, c->lastData);
}

TEST_F(EventDispatcherTest, OneTargetOnTwoIdsIsCalledOncePerEvent) {
    bus.registerHandler(kEventTimeUpdated, a.get(), &Probe::onEvent);
    bus.registerHandler(kEventEnemyKill, a.get(), &Probe::onEvent);
    bus.dispatchEvent(kEventTimeUpdated, nullptr);
    bus.dispatchEvent(kEventEnemyKill, nullptr);
    EXPECT_EQ(Journal({"A:1", "A:2"}), journal);
    // One reference from the holder and one for each of the two registrations.
    EXPECT_EQ(3u, a->refCount());
}

TEST_F(EventDispatcherTest, LogsEachRegistrationDispatchAndRemovalExactly) {
    eng::LogCapture log;
    bus.registerHandler(kEventFighterUnlock, a.get(), &Probe::onEvent);
    bus.dispatchEvent(kEventFighterUnlock, nullptr);
    bus.removeHandler(kEventFighterUnlock, a.get());
    bus.dispatchEvent(kEventFighterUnlock, nullptr);
    // The whole log is compared in order. A dispatch is logged even when no handler is left, and
    // the missing handler is then reported on a line of its own.
    EXPECT_EQ(std::vector<std::string>({
                  withPointer("Register Handler: <%d,%p>", 7, a.get()),
                  "DispatchEvent: 7",
                  // The count is read before the removal releases the target.
                  withPointer("RemoveHandle: <%d,%p> 2", 7, a.get()),
                  "DispatchEvent: 7",
                  "No Handler For Event: 7",
              }),
              log.lines());
}

TEST_F(EventDispatcherTest, RemovalRestoresTheRetainCountAndDropsTheEmptyEntry) {
    bus.registerHandler(kEventFighterUnlock, a.get(), &Probe::onEvent);
    bus.registerHandler(kEventFighterUnlock, b.get(), &Probe::onEvent);
    // Removing a target that was never registered must not release it: the count of C stays at 1
    // and the two real handlers stay in place.
    bus.removeHandler(kEventFighterUnlock, c.get());   // never registered
    EXPECT_EQ(2u, bus.handlerCount(kEventFighterUnlock));
    EXPECT_EQ(1u, c->refCount());

    bus.removeHandler(kEventFighterUnlock, a.get());
    EXPECT_EQ(1u, a->refCount());
    bus.dispatchEvent(kEventFighterUnlock, nullptr);
    EXPECT_EQ(Journal({"B:7"}), journal);

    bus.removeHandler(kEventFighterUnlock, b.get());
    EXPECT_FALSE(bus.hasEntry(kEventFighterUnlock));
    EXPECT_EQ(1u, b->refCount());
    bus.removeHandler(kEventWin, a.get());   // an id without entry: nothing happens
}

TEST_F(EventDispatcherTest, RemoveAllAndDestructionReleaseEveryTarget) {
    {
        // The inner scope ends the life of this bus, so the counts after it show what the
        // destructor released. A is registered under two ids and falls from 3 to 1.
        EventDispatcher local;
        local.registerHandler(1, a.get(), &Probe::onEvent);
        local.registerHandler(2, a.get(), &Probe::onEvent);
        local.registerHandler(2, b.get(), &Probe::onEvent);
        EXPECT_EQ(3u, a->refCount());
    }
    EXPECT_EQ(1u, a->refCount());
    EXPECT_EQ(1u, b->refCount());

    bus.registerHandler(1, a.get(), &Probe::onEvent);
    bus.registerHandler(3, b.get(), &Probe::onEvent);
    bus.removeAllHandlers();
    EXPECT_EQ(1u, a->refCount());
    EXPECT_FALSE(bus.hasEntry(1));
    EXPECT_FALSE(bus.hasEntry(3));
}

TEST_F(EventDispatcherTest, MissingTargetOrHandlerLogsTheAssertionLines) {
    eng::LogCapture log;
    // Each of the three bad calls logs two lines, the failed assertion and then its place in the
    // source, which makes six. The places are therefore at the odd indexes 1, 3 and 5. None of the
    // calls may create an entry or retain the target.
    bus.registerHandler(kEventWin, nullptr, static_cast<EventHandler>(nullptr));
    bus.registerHandler(kEventWin, a.get(), static_cast<EventHandler>(nullptr));
    bus.removeHandler(kEventWin, nullptr);
    EXPECT_FALSE(bus.hasEntry(kEventWin));
    EXPECT_EQ(1u, a->refCount());

    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("Assert failed: ", 0));
    EXPECT_NE(std::string::npos, lines[1].find("EventDispatcher.cpp function:registerHandler line:"));
    EXPECT_NE(std::string::npos, lines[3].find("EventDispatcher.cpp function:registerHandler line:"));
    EXPECT_NE(std::string::npos, lines[5].find("EventDispatcher.cpp function:removeHandler line:"));
}

// Changes made by handlers while their own id is being dispatched.
TEST_F(EventDispatcherTest, HandlerRegisteredDuringTheDispatchRunsInTheSamePass) {
    // B is added behind A while A is running, so the pass must look at the list as it is now and
    // not at a copy or a length taken at the start.
    a->action = [&](int id) { bus.registerHandler(id, b.get(), &Probe::onEvent); };
    bus.registerHandler(9000, a.get(), &Probe::onEvent);
    bus.dispatchEvent(9000, nullptr);
    EXPECT_EQ(Journal({"A:9000", "B:9000"}), journal);
}

TEST_F(EventDispatcherTest, LastHandlerRemovingItselfEndsTheDispatchAndTheEntry) {
    // Removing the last handler leaves an empty list that the running dispatch still uses, so the
    // entry is erased after the pass. The second dispatch then finds no entry and logs that nobody
    // handles the id.
    a->action = [&](int id) {
        bus.removeHandler(id, a.get());
        EXPECT_TRUE(bus.hasEntry(id));   // kept, empty, until the dispatch returns
    };
    bus.registerHandler(9000, a.get(), &Probe::onEvent);
    bus.dispatchEvent(9000, nullptr);
    EXPECT_FALSE(bus.hasEntry(9000));

    eng::LogCapture log;
    bus.dispatchEvent(9000, nullptr);
    EXPECT_TRUE(log.contains("No Handler For Event: 9000"));
    EXPECT_EQ(Journal({"A:9000"}), journal);
}

TEST_F(EventDispatcherTest, HandlerThatRemovesAndRegistersItselfAgainKeepsTheEntry) {
    // The flag limits the swap to the first call. The list is empty for a moment in between, but
    // the entry must not be dropped at the end, since a handler is in it again. The journal has
    // one line per dispatch, so the handler that was added again is not called a second time in
    // the same pass.
    bool once = false;
    a->action = [&](int id) {
        if (once) return;
        once = true;
        bus.removeHandler(id, a.get());
        bus.registerHandler(id, a.get(), &Probe::onEvent);
    };
    bus.registerHandler(9000, a.get(), &Probe::onEvent);
    bus.dispatchEvent(9000, nullptr);
    EXPECT_TRUE(bus.hasEntry(9000));
    EXPECT_EQ(2u, a->refCount());
    bus.dispatchEvent(9000, nullptr);
    EXPECT_EQ(Journal({"A:9000", "A:9000"}), journal);
}

TEST_F(EventDispatcherTest, EventRaisedByAHandlerCompletesBeforeTheOuterDispatchGoesOn) {
    // The nested dispatch runs inside A's handler, so C gets event 27 before B gets event 6.
    a->action = [&](int) { bus.dispatchEvent(kEventSaveProgress, nullptr); };
    bus.registerHandler(kEventWin, a.get(), &Probe::onEvent);
    bus.registerHandler(kEventWin, b.get(), &Probe::onEvent);
    bus.registerHandler(kEventSaveProgress, c.get(), &Probe::onEvent);
    bus.dispatchEvent(kEventWin, nullptr);
    EXPECT_EQ(Journal({"A:6", "C:27", "B:6"}), journal);
}

TEST_F(EventDispatcherTest, ObserverSeesEveryDispatchInTheOrderRaisedBeforeItsHandlers) {
    struct Seen {
        // A static function with a context pointer, so the journal is passed in as void and cast
        // back. Writing into the same journal as the probes shows that the observer is told before
        // the handlers run.
        static void note(int id, void* context) {
            static_cast<Journal*>(context)->push_back("seen:" + std::to_string(id));
        }
    };
    a->action = [&](int) { bus.dispatchEvent(kEventSaveProgress, nullptr); };
    bus.registerHandler(kEventWin, a.get(), &Probe::onEvent);
    bus.registerHandler(kEventSaveProgress, c.get(), &Probe::onEvent);
    bus.setDispatchObserver(&Seen::note, &journal);
    bus.dispatchEvent(kEventWin, nullptr);
    bus.dispatchEvent(9001, nullptr);   // nobody handles it; it was still dispatched
    EXPECT_EQ(Journal({"seen:6", "A:6", "seen:27", "C:27", "seen:9001"}), journal);

    journal.clear();
    // A null function turns the observer off, even though a context is still passed.
    bus.setDispatchObserver(nullptr, &journal);
    bus.dispatchEvent(kEventSaveProgress, nullptr);
    EXPECT_EQ(Journal({"C:27"}), journal);
}

TEST_F(EventDispatcherTest, EntryEmptiedInANestedDispatchOfItsIdWaitsForTheOuterOne) {
    int depth = 0;
    // The outer call has depth 1 and dispatches the same id again; the inner call has depth 2 and
    // removes A. When the inner dispatch returns, the outer one is still on the list, so the entry
    // must stay until that one ends as well. Erasing it earlier would fail the check that the
    // outer call makes after its nested dispatch.
    a->action = [&](int id) {
        ++depth;
        if (depth == 1) bus.dispatchEvent(id, nullptr);   // the nested call removes A
        else bus.removeHandler(id, a.get());
        EXPECT_TRUE(bus.hasEntry(id));
    };
    bus.registerHandler(9000, a.get(), &Probe::onEvent);
    bus.dispatchEvent(9000, nullptr);
    EXPECT_EQ(Journal({"A:9000", "A:9000"}), journal);
    EXPECT_FALSE(bus.hasEntry(9000));
    EXPECT_EQ(1u, a->refCount());
}

TEST_F(EventDispatcherTest, RemoveAllDuringADispatchStopsThePassSafely) {
    // Clearing the bus from a handler also empties the list being walked. The pass must notice
    // this and stop: B is never called, and id 9001, which was not being dispatched, loses its
    // entry too.
    a->action = [&](int) { bus.removeAllHandlers(); };
    bus.registerHandler(9000, a.get(), &Probe::onEvent);
    bus.registerHandler(9000, b.get(), &Probe::onEvent);
    bus.registerHandler(9001, c.get(), &Probe::onEvent);
    bus.dispatchEvent(9000, nullptr);
    EXPECT_EQ(Journal({"A:9000"}), journal);
    EXPECT_FALSE(bus.hasEntry(9000));
    EXPECT_FALSE(bus.hasEntry(9001));
    EXPECT_EQ(1u, a->refCount());
    EXPECT_EQ(1u, c->refCount());
}

TEST_F(EventDispatcherTest, TargetOwnedOnlyByTheBusSurvivesRemovingItselfUntilItsHandlerReturns) {
    bool destroyed = false;
    Probe* owned = new Probe("D", &journal, &destroyed);
    // The running action is a member of the probe itself, so destroying the probe on removal would
    // destroy the function in mid-call. The bus must keep a reference until the handler returns,
    // and must then drop it, as the flag shows after the dispatch.
    owned->action = [&](int id) {
        bus.removeHandler(id, owned);
        EXPECT_FALSE(destroyed);
        journal.push_back("still alive");
    };
    bus.registerHandler(9000, owned, &Probe::onEvent);
    owned->release();   // the bus holds the only reference now
    bus.dispatchEvent(9000, nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Journal({"D:9000", "still alive"}), journal);
}

// At process end the process-wide bus must not release targets: a global target may
// have been destroyed before it. The child exits through the normal teardown; a release
// of the freed target would be a use-after-free under the sanitizer build, and a target
// the bus lost track of would be reported as a leak.
class GlobalTarget : public eng::Object {
public:
    void onEvent(int, const void*) {}
};

TEST(EventDispatcherDeathTest, ProcessTeardownLeavesRegisteredGlobalsAlone) {
    // In this style the child starts the test program afresh and runs just this test, instead of
    // going on from a fork of the current process. Inside it std::exit runs the destructors of
    // static objects, among them the unique_ptr, which deletes its target whatever the reference
    // count says. The second target is held by the bus alone, so both kinds of ownership are
    // present at exit.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Destroyed at exit without going through the reference count, like a global object.
            static std::unique_ptr<GlobalTarget> global(new GlobalTarget());
            gEventDispatcher.registerHandler(kEventSaveProgress, global.get(), &GlobalTarget::onEvent);
            GlobalTarget* heapTarget = new GlobalTarget();
            gEventDispatcher.registerHandler(kEventSaveProgress, heapTarget, &GlobalTarget::onEvent);
            heapTarget->release();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
