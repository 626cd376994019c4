/*
 * Follows events from the host to the game: they enter the event centre, which calls the listeners
 * of their id, and an inbox can queue them there until the main thread drains it. The first tests
 * cover registration, order and lifetime with a recording listener, the later ones the key filter,
 * the inbox and a real second thread. The centre is one object for the whole process and holds a
 * reference to each target, so every test removes what it registered.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Utils/EventCenter.h"
#include "Utils/HostEntries.h"
#include "Utils/HostEventQueue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/platform/HostBridge.h"

namespace {

// Writes down every call it gets, with the texts it was given.
class Recorder : public eng::Object {
public:
    // Holds a copy of the table, because the one passed in belongs to the notifier. An empty
    // optional stands for a null table, which is not the same as an empty one.
    struct Call {
        int eventId;
        std::optional<eng::HostTable> data;
    };
    void onEvent(int eventId, const eng::HostTable* data) {
        calls.push_back({eventId, data ? std::optional<eng::HostTable>(*data) : std::nullopt});
        if (order) order->push_back(this);
    }
    void onEventOther(int eventId, const eng::HostTable*) { others.push_back(eventId); }

    std::vector<Call> calls;
    std::vector<int> others;
    // Set only by the test that compares several recorders: they share one list, and each adds
    // itself when called.
    std::vector<Recorder*>* order = nullptr;
};

class EventCenterTest : public ::testing::Test {
protected:
    EventCenter& center = *EventCenter::instance();
    // Autoreleased objects are let go here, so that none is carried over into the next test.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }
};

TEST_F(EventCenterTest, ATargetIsRegisteredOnceAndKeptAliveUntilRemoved) {
    eng::Retained<Recorder> recorder(new Recorder);
    // The new object starts with one reference and the holder adds its own. Giving up the first
    // leaves 1, so the count of 2 below shows the centre's single reference.
    recorder->release();
    center.registerListener(kCenterEventPayResult, recorder.get(), &Recorder::onEvent);
    // The same target with another handler: the second registration is ignored as a whole and adds
    // neither an entry nor a reference.
    center.registerListener(kCenterEventPayResult, recorder.get(), &Recorder::onEventOther);
    EXPECT_EQ(center.listenerCount(kCenterEventPayResult), 1u);
    EXPECT_EQ(recorder->refCount(), 2u);

    eng::HostTable data{{"waresid", "3"}};
    center.notifyListeners(kCenterEventPayResult, &data);
    ASSERT_EQ(recorder->calls.size(), 1u);   // the first handler, once
    EXPECT_TRUE(recorder->others.empty());
    EXPECT_EQ(recorder->calls[0].data, data);

    center.removeListener(kCenterEventPayResult, recorder.get());
    // Taking out the last listener removes the id's entry too, and the centre's reference goes
    // with it.
    EXPECT_FALSE(center.hasEntry(kCenterEventPayResult));
    EXPECT_EQ(recorder->refCount(), 1u);
}

TEST_F(EventCenterTest, RemovingTheOnlyListenerDeletesTheEntry) {
    eng::Retained<Recorder> a(new Recorder), b(new Recorder);
    a->release();
    b->release();
    center.registerListener(kCenterEventPayClosed, a.get(), &Recorder::onEvent);

    center.removeListener(kCenterEventPayClosed, b.get());   // not registered: nothing changes
    center.removeListener(12345, a.get());
    EXPECT_EQ(center.listenerCount(kCenterEventPayClosed), 1u);

    center.removeListener(kCenterEventPayClosed, a.get());
    EXPECT_FALSE(center.hasEntry(kCenterEventPayClosed));
    eng::HostTable empty;
    // Notifying an id without an entry is allowed and calls no one.
    center.notifyListeners(kCenterEventPayClosed, &empty);
    EXPECT_TRUE(a->calls.empty());
}

TEST_F(EventCenterTest, EveryListenerOfTheIdRunsInRegistrationOrder) {
    std::vector<Recorder*> order;
    eng::Retained<Recorder> first(new Recorder), second(new Recorder), elsewhere(new Recorder);
    // All three share the order list, but the third listens to another id and must not show up in
    // it.
    for (Recorder* r : {first.get(), second.get(), elsewhere.get()}) {
        r->release();
        r->order = &order;
    }
    center.registerListener(kCenterEventPayClosed, first.get(), &Recorder::onEvent);
    center.registerListener(kCenterEventPayClosed, second.get(), &Recorder::onEvent);
    center.registerListener(kCenterEventPayResult, elsewhere.get(), &Recorder::onEvent);

    center.notifyListeners(kCenterEventPayClosed, nullptr);
    EXPECT_EQ(order, (std::vector<Recorder*>{first.get(), second.get()}));
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(first->calls[0].eventId, kCenterEventPayClosed);
    // A null table is passed on as null and is not replaced by an empty one.
    EXPECT_FALSE(first->calls[0].data.has_value());
    EXPECT_TRUE(elsewhere->calls.empty());

    // The centre outlives the test, while the order list these recorders point to does not, so
    // they must be taken out here.
    center.removeListener(kCenterEventPayClosed, first.get());
    center.removeListener(kCenterEventPayClosed, second.get());
    center.removeListener(kCenterEventPayResult, elsewhere.get());
}

// The last reference to a target may go with its listener; its destructor may ask the
// centre again, which must not be locked by then.
class AsksTheCentreWhenDestroyed : public eng::Object {
public:
    explicit AsksTheCentreWhenDestroyed(unsigned* seen) : seen_(seen) {}
    // Asking for a count takes the centre's lock. If removal released the target while still
    // holding it, this call could block for ever.
    ~AsksTheCentreWhenDestroyed() override { *seen_ = EventCenter::instance()->listenerCount(kCenterEventPayClosed); }
    void onEvent(int, const eng::HostTable*) {}

private:
    unsigned* seen_;
};

TEST_F(EventCenterTest, ATargetReleasedByRemovalMayUseTheCentre) {
    // A start value that no right answer has, so a destructor that never ran cannot pass for a
    // count of 0.
    unsigned seen = 99;
    auto* target = new AsksTheCentreWhenDestroyed(&seen);
    center.registerListener(kCenterEventPayClosed, target, &AsksTheCentreWhenDestroyed::onEvent);
    target->release();   // the centre's reference is the only one left
    center.removeListener(kCenterEventPayClosed, target);
    EXPECT_EQ(seen, 0u);
}

TEST_F(EventCenterTest, EachIdGetsOnlyItsOwnKeys) {
    // Each id has its own list of allowed keys, and others are dropped: id 102 keeps currency and
    // points but not state. A listed key that is absent is just left out, and an id without a
    // list, such as 7, gives an empty table.
    const struct {
        int eventId;
        eng::HostTable in;
        eng::HostTable out;
    } cases[] = {
        {500, {{"waresid", "3"}, {"state", "102"}, {"extra", "x"}}, {{"waresid", "3"}, {"state", "102"}}},
        {500, {{"waresid", "3"}}, {{"waresid", "3"}}},
        {100, {{"error", "e"}, {"points", "5"}}, {{"error", "e"}}},
        {102, {{"currency", "c"}, {"points", "5"}, {"state", "1"}}, {{"currency", "c"}, {"points", "5"}}},
        {200, {{"points", "5"}, {"currency", "c"}}, {{"points", "5"}}},
        {202, {{"error", "e"}}, {}},
        {998, {{"waresid", "3"}, {"state", "104"}}, {}},
        {7, {{"points", "5"}}, {}},
    };
    for (const auto& c : cases) {
        std::optional<eng::HostTable> out = EventCenter::parseHostTable(&c.in, c.eventId);
        ASSERT_TRUE(out.has_value()) << c.eventId;
        EXPECT_EQ(*out, c.out) << c.eventId;
    }
    // Only a null table gives no result at all; a table with nothing left in it is still a table.
    EXPECT_FALSE(EventCenter::parseHostTable(nullptr, 500).has_value());

    EXPECT_TRUE(EventCenter::isPaySuccessState("102"));
    EXPECT_TRUE(EventCenter::isPaySuccessState("104"));
    EXPECT_FALSE(EventCenter::isPaySuccessState("103"));
    EXPECT_FALSE(EventCenter::isPaySuccessState(""));
}

TEST_F(EventCenterTest, InboxListensOnceAndKeepsWhatArrivedAfterItStops) {
    // Taken before anything is made and compared at the very end, so an inbox, dictionary or
    // string that leaks shows up as a difference.
    const long before = eng::Object::liveCount();
    HostEventQueue* inbox = HostEventQueue::create();
    inbox->listen(kCenterEventPayResult);
    // Listening twice to one id must not register twice, or each event would be queued double.
    inbox->listen(kCenterEventPayResult);
    inbox->listen(kCenterEventPayClosed);
    eng::AutoreleasePool::instance().drain();   // the centre alone keeps it now
    EXPECT_EQ(center.listenerCount(kCenterEventPayResult), 1u);

    eng::HostTable paid{{"waresid", "2"}, {"state", "104"}};
    center.notifyListeners(kCenterEventPayResult, &paid);
    center.notifyListeners(kCenterEventPayClosed, nullptr);
    EXPECT_EQ(inbox->pending(), 2u);

    // The centre holds the only references to the inbox, and stopListening gives them up. Without
    // this holder the inbox would be deleted during its own call.
    eng::Retained<HostEventQueue> holder(inbox);
    inbox->stopListening();
    EXPECT_FALSE(center.hasEntry(kCenterEventPayResult));
    EXPECT_FALSE(center.hasEntry(kCenterEventPayClosed));
    // Comes after the stop, so it must not be queued: exactly the two earlier events are drained
    // below.
    center.notifyListeners(kCenterEventPayResult, &paid);

    int id = 0;
    eng::Dictionary* data = nullptr;
    ASSERT_TRUE(inbox->drainOne(id, data));
    EXPECT_EQ(id, kCenterEventPayResult);
    ASSERT_NE(data, nullptr);
    // The dictionary belongs to the autorelease pool, so it is valid only until the pool is next
    // drained.
    EXPECT_TRUE(eng::AutoreleasePool::instance().contains(data));
    EXPECT_EQ(data->size(), 2u);
    EXPECT_EQ(data->getString("waresid"), "2");
    EXPECT_NE(data->getAs<eng::StringValue>("state"), nullptr);
    ASSERT_TRUE(inbox->drainOne(id, data));
    EXPECT_EQ(id, kCenterEventPayClosed);
    // The event came without a table, and the pointer is set to null instead of keeping the
    // dictionary of the event before.
    EXPECT_EQ(data, nullptr);
    EXPECT_FALSE(inbox->drainOne(id, data));

    // The inbox and the drained dictionary both have to be gone before the objects are counted
    // again.
    holder.reset();
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(eng::Object::liveCount(), before);
}

// The host fires from its own thread while the main thread drains one inbox that always
// listens and switches another on and off.
TEST_F(EventCenterTest, HostThreadEventsReachTheMainThreadWhileListenersComeAndGo) {
    // Connects the host bridge to the centre, so that what deliverEvent is given below reaches the
    // listeners.
    installHostEntries();
    eng::Retained<HostEventQueue> steady(HostEventQueue::create());
    eng::Retained<HostEventQueue> flicker(HostEventQueue::create());
    steady->listen(kCenterEventPayResult);
    steady->listen(kCenterEventPayClosed);

    constexpr int kEvents = 1000;
    std::atomic<bool> hostDone{false};
    std::thread hostThread([&] {
        // The index decides the kind of event, so the receiver can work out what to expect: even
        // ones are results with one key too many, 1, 5, 9 and so on are closings with a table, and
        // 3, 7, 11 and so on closings without one.
        for (int i = 0; i < kEvents; ++i) {
            if (i % 2 == 0) {
                eng::HostTable t{{"waresid", std::to_string(i)}, {"state", "102"}, {"noise", "n"}};
                eng::HostBridge::deliverEvent(kCenterEventPayResult, &t);
            } else if (i % 4 == 1) {
                eng::HostTable t{{"waresid", std::to_string(i)}};
                eng::HostBridge::deliverEvent(kCenterEventPayClosed, &t);
            } else {
                eng::HostBridge::deliverEvent(kCenterEventPayClosed, nullptr);
            }
        }
        // Set after the last delivery, so once the main thread sees it there is nothing more to
        // come.
        hostDone = true;
    });

    // Plain copies of what is checked later. The dictionaries themselves do not live that long, as
    // the pool is drained in every round.
    struct Seen {
        int eventId;
        std::string waresid;
        bool hasData;
        size_t keys;
    };
    std::vector<Seen> steadySeen;
    std::vector<int> flickerIds;
    // Empties one queue, oldest event first, and hands each event to the given function.
    auto drain = [](HostEventQueue* q, auto&& take) {
        int id = 0;
        eng::Dictionary* data = nullptr;
        while (q->drainOne(id, data)) take(id, data);
    };
    auto takeSteady = [&](int id, eng::Dictionary* data) {
        steadySeen.push_back({id, data ? data->getString("waresid") : "", data != nullptr, data ? data->size() : 0});
    };
    auto takeFlicker = [&](int id, eng::Dictionary*) { flickerIds.push_back(id); };

    // Goes on until the host has finished and the steady inbox is empty, so listeners are switched
    // while events are really arriving.
    for (int round = 0; !hostDone || steady->pending() > 0; ++round) {
        if (round % 2 == 0) {
            flicker->listen(kCenterEventPayResult);
            flicker->listen(kCenterEventPayClosed);
        } else {
            // Events queued before the stop stay in the inbox and are still drained below.
            flicker->stopListening();
        }
        drain(steady.get(), takeSteady);
        drain(flicker.get(), takeFlicker);
        // Frees the dictionaries of this round, after both inboxes have been read.
        eng::AutoreleasePool::instance().drain();
    }
    // Joined before the last drains, so no event can slip in behind them.
    hostThread.join();
    drain(steady.get(), takeSteady);
    drain(flicker.get(), takeFlicker);
    flicker->stopListening();
    steady->stopListening();
    // Taken down only after the host thread has ended, so no delivery can meet a bridge that is
    // half disconnected.
    uninstallHostEntries();

    // Every event arrived exactly once. As there was one sender and the queue keeps its order,
    // position i must hold event i.
    ASSERT_EQ(steadySeen.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) {
        const Seen& s = steadySeen[i];
        if (i % 2 == 0) {
            EXPECT_EQ(s.eventId, kCenterEventPayResult);
            EXPECT_EQ(s.waresid, std::to_string(i));
            // Three keys were sent and two arrived: the extra one was filtered out on the way.
            EXPECT_EQ(s.keys, 2u);
        } else {
            EXPECT_EQ(s.eventId, kCenterEventPayClosed);
            // A closing with a table still arrives with one, but empty, since none of its keys is
            // let through. Only the null table arrives as null.
            EXPECT_EQ(s.hasData, i % 4 == 1);
            EXPECT_EQ(s.keys, 0u);
        }
    }
    // How many events the switching inbox caught depends on timing. Only the upper limit is
    // certain: more would mean that some were queued twice.
    EXPECT_LE(flickerIds.size(), static_cast<size_t>(kEvents));
    EXPECT_FALSE(center.hasEntry(kCenterEventPayResult));
    EXPECT_FALSE(center.hasEntry(kCenterEventPayClosed));
}

} // namespace
