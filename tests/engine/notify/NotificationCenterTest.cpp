/*
 * Checks how a shared notification centre delivers posts. Listeners write their name into one
 * common list when called, so a comparison with that list shows who was reached and in what order.
 * The tests cover name and sender matching, removal, and observers that change the registrations
 * or drop themselves while a post is under way. The centre is a single instance shared by the
 * tests, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/notify/NotificationCenter.h"

namespace {

using eng::NotificationCenter;
using eng::Object;

class Listener : public Object {
public:
    Listener(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
    void onNotice(Object* o) {
        // The suffix records whether an object came with the post: "a+obj" with one, plain "a"
        // without.
        heard_.push_back(name_ + (o ? "+obj" : ""));
        // The hook runs after the name has been recorded, so a test can change registrations from
        // inside a delivery and still see this call in the list.
        if (then) then(o);
    }
    void onOther(Object*) { heard_.push_back(name_ + ":other"); }
    std::function<void(Object*)> then;
    bool closed = false;

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { nc().removeAll(); }
    // The listeners are members of the fixture and are destroyed after this, so no registration
    // for them may remain in the shared centre.
    void TearDown() override { nc().removeAll(); }
    static NotificationCenter& nc() { return NotificationCenter::instance(); }
    std::vector<std::string> post(const std::string& name, Object* o = nullptr) {
        // Clearing first means the returned list holds the calls of this post alone.
        heard.clear();
        nc().post(name, o);
        return heard;
    }
    using Heard = std::vector<std::string>;
    Heard heard;
    Listener a{"a", heard}, b{"b", heard}, c{"c", heard};
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameInOrderWithTheObject) {
    nc().addObserver(&a, &Listener::onNotice, "fleet.arrived");
    nc().addObserver(&b, &Listener::onNotice, "fleet.arrived");
    nc().addObserver(&c, &Listener::onNotice, "fleet.lost");
    nc().addObserver(&a, &Listener::onNotice, "fleet.arrived");   // same pair: ignored
    eng::IntValue payload(3);
    EXPECT_EQ(post("fleet.arrived", &payload), (Heard{"a+obj", "b+obj"}));
    EXPECT_EQ(post("fleet.lost"), (Heard{"c"}));
    EXPECT_EQ(post("nobody.listens"), Heard{});
}

TEST_F(NotificationCenterTest, SenderFilterLetsOnlyThatObjectThrough) {
    eng::IntValue mine(1), theirs(2);
    nc().addObserver(&a, &Listener::onNotice, "changed", &mine);
    nc().addObserver(&b, &Listener::onNotice, "changed");
    EXPECT_EQ(post("changed", &theirs), (Heard{"b+obj"}));
    EXPECT_EQ(post("changed", &mine), (Heard{"a+obj", "b+obj"}));
    // A post without an object does not match a filter for a particular one, so a stays silent
    // while the unfiltered b hears it.
    EXPECT_EQ(post("changed"), (Heard{"b"}));
}

TEST_F(NotificationCenterTest, CallableObserversAndRemoval) {
    int calls = 0;
    nc().addObserver(&a, eng::Callback<Object*>([&](Object*) { ++calls; }), "tick");
    nc().addObserver(&a, &Listener::onOther, "tock");
    nc().addObserver(&b, &Listener::onOther, "tock");
    nc().post("tick");
    nc().removeObserver(&a, "tick");
    nc().post("tick");
    // The first post counts and the second comes after the removal, so the counter stops at 1.
    EXPECT_EQ(calls, 1);
    nc().removeAllObservers(&a);
    EXPECT_EQ(post("tock"), (Heard{"b:other"}));
    // Of the three registrations only b's is left: one went by name and the other with everything
    // a had.
    EXPECT_EQ(nc().observerCount(), 1u);
}

TEST_F(NotificationCenterTest, HasObserverIsByName) {
    EXPECT_FALSE(nc().hasObserver("research.done"));
    nc().addObserver(&a, &Listener::onNotice, "research.done");
    nc().addObserver(&b, &Listener::onNotice, "research.done");
    EXPECT_TRUE(nc().hasObserver("research.done"));
    // Names are compared whole; the beginning of a registered name is not enough.
    EXPECT_FALSE(nc().hasObserver("research"));
    nc().removeObserver(&a, "research.done");
    EXPECT_TRUE(nc().hasObserver("research.done"));
    nc().removeAllObservers(&b);
    EXPECT_FALSE(nc().hasObserver("research.done"));
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalledAfterIt) {
    nc().addObserver(&a, &Listener::onNotice, "quit");
    nc().addObserver(&b, &Listener::onNotice, "quit");
    nc().addObserver(&c, &Listener::onNotice, "quit");
    a.then = [&](Object*) {
        nc().removeObserver(&a, "quit");   // itself
        nc().removeAllObservers(&b);       // one not yet called
    };
    // a runs first and removes itself and b. b must then be skipped although it was registered
    // when the post began, and c must still get its turn.
    EXPECT_EQ(post("quit"), (Heard{"a", "c"}));
    EXPECT_EQ(post("quit"), (Heard{"c"}));
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextOne) {
    nc().addObserver(&a, &Listener::onNotice, "wave");
    a.then = [&](Object*) { nc().addObserver(&b, &Listener::onNotice, "wave"); };
    EXPECT_EQ(post("wave"), (Heard{"a"}));
    // The hook adds b a second time during this post. That pair is already registered, so b is
    // heard once.
    EXPECT_EQ(post("wave"), (Heard{"a", "b"}));
}

TEST_F(NotificationCenterTest, ObserverDroppingItsLastReferenceInTheCallbackReturnsSafely) {
    // The fixture's listeners are counted as objects too, so the test compares with this starting
    // value and not with zero.
    long before = Object::liveCount();
    auto* temp = new Listener("temp", heard);
    nc().addObserver(temp, &Listener::onNotice, "close");
    // The running function is stored inside temp itself, so destroying temp at the release would
    // also destroy the code's own captures while it is still executing.
    temp->then = [temp](Object*) {
        NotificationCenter::instance().removeAllObservers(temp);
        temp->release();
        temp->closed = true;   // still alive until the post lets go of it
    };
    EXPECT_EQ(post("close"), (Heard{"temp"}));
    EXPECT_EQ(Object::liveCount(), before);
}

} // namespace
