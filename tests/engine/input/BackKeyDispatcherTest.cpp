/*
 * Checks that a press of the back key goes to a single handler, the one enabled most recently, and
 * that the order survives handlers changing it from inside their own callback. Recording screens
 * append their names to one shared list, and press() turns that list into the expected history,
 * with "-" for a press nobody took. The dispatcher is a process-wide instance, so it is emptied
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/InputEvent.h"

namespace {

using eng::BackKeyDispatcher;

class Screen : public eng::BackKeyHandler {
public:
    Screen(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}
    void onBackKey() override {
        // The name is recorded before the hook runs, so the history shows who was called even when
        // the hook disables that screen.
        heard_.push_back(name_);
        if (then) then();
    }
    std::function<void()> then;

private:
    std::string name_;
    std::vector<std::string>& heard_;
};

class BackKeyDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { bk().removeAll(); }
    void TearDown() override { bk().removeAll(); }
    static BackKeyDispatcher& bk() { return BackKeyDispatcher::instance(); }
    // Presses the key n times and returns who heard each press.
    std::vector<std::string> press(int n = 1) {
        // Starting from an empty list lets each expectation cover just the presses of its own
        // call.
        heard.clear();
        for (int i = 0; i < n; ++i)
            if (!bk().handleBackKey()) heard.push_back("-");
        return heard;
    }
    std::vector<std::string> heard;
    // The screens keep a reference to the list, so they are declared after it: members are built
    // in order and destroyed in reverse.
    Screen map{"map", heard}, fleet{"fleet", heard}, popup{"popup", heard};
};

TEST_F(BackKeyDispatcherTest, OnlyTheNewestEnabledHandlerHearsTheKey) {
    EXPECT_EQ(press(), (std::vector<std::string>{"-"}));
    bk().enable(&map);
    bk().enable(&fleet);
    bk().enable(&popup);
    EXPECT_EQ(press(2), (std::vector<std::string>{"popup", "popup"}));
    bk().disable(&fleet);   // below the top: changes nothing
    EXPECT_EQ(press(), (std::vector<std::string>{"popup"}));
    bk().disable(&popup);
    EXPECT_EQ(press(), (std::vector<std::string>{"map"}));
}

TEST_F(BackKeyDispatcherTest, EnablingAgainMovesToTheTop) {
    bk().enable(&map);
    bk().enable(&fleet);
    bk().enable(&map);
    // Enabling again moves the existing entry instead of adding a second one, so a single disable
    // is enough to take the map out and uncover the fleet.
    EXPECT_EQ(bk().handlerCount(), 2u);
    EXPECT_EQ(press(), (std::vector<std::string>{"map"}));
    bk().disable(&map);
    EXPECT_EQ(press(), (std::vector<std::string>{"fleet"}));
}

TEST_F(BackKeyDispatcherTest, NewestDisablingItselfHandsTheNextPressToThePreviousOne) {
    bk().enable(&map);
    bk().enable(&popup);
    popup.then = [&] { bk().disable(&popup); };   // a popup closing on back
    // The popup uses up the first press although it leaves during it; the map is not told until
    // the second press.
    EXPECT_EQ(press(3), (std::vector<std::string>{"popup", "map", "map"}));
}

TEST_F(BackKeyDispatcherTest, HandlerEnablingAnotherInItsCallbackHandsOverTheNextPress) {
    bk().enable(&map);
    map.then = [&] {
        map.then = nullptr;
        bk().enable(&popup);   // back on the map opens the quit prompt
    };
    EXPECT_EQ(press(2), (std::vector<std::string>{"map", "popup"}));
}

TEST_F(BackKeyDispatcherTest, DestroyedHandlerIsDisabled) {
    bk().enable(&map);
    {
        // Screen has no destructor that disables it, so the removal at the closing brace has to
        // come from the handler base class. Otherwise the dispatcher would keep a dangling pointer
        // on top.
        Screen temp("temp", heard);
        bk().enable(&temp);
        EXPECT_EQ(bk().top(), &temp);
    }
    EXPECT_EQ(press(), (std::vector<std::string>{"map"}));
}

TEST_F(BackKeyDispatcherTest, DeliverInputRoutesTheBackKey) {
    bk().enable(&fleet);
    eng::InputEvent e;
    e.kind = eng::InputEvent::Kind::BackKey;
    eng::deliverInput(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"fleet"}));
}

} // namespace
