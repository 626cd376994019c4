// The window's events as the phone's input: where a click lands in design points
// (letterbox and high-DPI included), one finger for all buttons, the back key, the tilt.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/app/Director.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/TextField.h"
#include "host/HostSurface.h"
#include "host/WindowInput.h"

using eng::InputEvent;
using eng::Size;
using eng::Vec2;
using host::WindowInput;
using Kind = eng::InputEvent::Kind;

namespace {

// SDL_Event is a union, and its type tells which member is to be read: button here, motion, key or
// window in the helpers below. Positions are in window points with y running down.
SDL_Event mouseButton(bool down, int button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(button);
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// While a key is held, SDL sends more key-down events with repeat set to 1. The flag lets a test
// send such an event without a new press.
SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    // The queue and the Director are shared by the whole process, so each test starts with an
    // empty queue and a known view. A 360x640 frame is half the 720x1280 design, so at one pixel
    // per point a window distance of 10 becomes 20 design points.
    void SetUp() override {
        eng::InputQueue::instance().clear();
        view(Size(360, 640));
    }
    void TearDown() override {
        eng::InputQueue::instance().clear();
        eng::Director::instance().end();
    }
    // ShowAll fits the whole design into the frame at one scale, the smaller of the two ratios,
    // and leaves the rest as bars. The design resolution is set again for each frame size, after
    // the view is attached.
    static void view(Size frame) {
        auto& d = eng::Director::instance();
        d.attachView(frame);
        d.setDesignResolution(Size(720, 1280), eng::ResolutionPolicy::ShowAll);
    }
    // Hands over the queued events and leaves the queue empty, so a second call returns just what
    // came in between.
    static std::vector<InputEvent> taken() { return eng::InputQueue::instance().take(); }

    WindowInput input;
};

TEST_F(WindowInputTest, AClickLandsOnTheDesignPointUnderIt) {
    // A click is scaled to pixels, moved by the bar, divided by the scale, and its y is turned
    // over. High-DPI: 90 points are 180 pixels, and 180 / 0.5 is 360. Wide: 560x640 scales by 0.5,
    // the picture is 360 wide, and each side bar is (560 - 360) / 2 = 100, so x 100 is design x 0.
    // Tall: 360x840 leaves bars of (840 - 640) / 2 = 100, so y 100 is the top edge, design y 1280.
    struct Case {
        const char* what;
        Size frame;          // drawable pixels
        Vec2 pixelsPerPoint;
        int x, y;            // window points, y down
        Vec2 design;
    } cases[] = {
        {"top left", Size(360, 640), Vec2(1, 1), 0, 0, Vec2(0, 1280)},
        {"centre", Size(360, 640), Vec2(1, 1), 180, 320, Vec2(360, 640)},
        {"high-DPI: points are half the pixels", Size(360, 640), Vec2(2, 2), 90, 160, Vec2(360, 640)},
        {"high-DPI bottom right", Size(720, 1280), Vec2(2, 2), 360, 640, Vec2(720, 0)},
        {"wide window: bars left and right", Size(560, 640), Vec2(1, 1), 100, 640, Vec2(0, 0)},
        {"tall window: bars above and below", Size(360, 840), Vec2(1, 1), 360, 100, Vec2(720, 1280)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view(c.frame);
        input.setPixelsPerPoint(c.pixelsPerPoint);
        input.handle(mouseButton(true, SDL_BUTTON_LEFT, c.x, c.y));
        input.handle(mouseButton(false, SDL_BUTTON_LEFT, c.x, c.y));
        auto events = taken();
        // The checks below index the list, so a wrong count has to end the test here.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, Kind::TouchBegan);
        EXPECT_EQ(events[1].kind, Kind::TouchEnded);
        EXPECT_NEAR(events[0].point.x, c.design.x, 0.01f);
        EXPECT_NEAR(events[0].point.y, c.design.y, 0.01f);
    }
}

// The button that goes down first holds the finger, and just its own release lifts it. Motion
// counts while any button holds the finger, so of the six calls after the hover three events
// remain: the right press, the move to (30, 30) and the right release.
TEST_F(WindowInputTest, AnyButtonIsTheOneFingerUntilItIsReleased) {
    input.handle(mouseMotion(10, 10));   // hovering is no touch
    EXPECT_TRUE(taken().empty());

    input.handle(mouseButton(true, SDL_BUTTON_RIGHT, 10, 10));
    EXPECT_TRUE(input.touching());
    input.handle(mouseButton(true, SDL_BUTTON_LEFT, 20, 20));    // a second finger is not had
    input.handle(mouseMotion(30, 30));
    input.handle(mouseButton(false, SDL_BUTTON_LEFT, 30, 30));   // nor is its release
    EXPECT_TRUE(input.touching());
    input.handle(mouseButton(false, SDL_BUTTON_RIGHT, 40, 40));
    EXPECT_FALSE(input.touching());
    input.handle(mouseMotion(50, 50));

    auto events = taken();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::TouchBegan);
    EXPECT_EQ(events[1].kind, Kind::TouchMoved);
    EXPECT_EQ(events[2].kind, Kind::TouchEnded);
    for (const auto& e : events) EXPECT_EQ(e.touchId, 0);
    EXPECT_NEAR(events[2].point.x, 80, 0.01f);   // (40, 40) at half scale
}

// The window event has no position, so the cancel must reuse the last one known, (20, 30), which
// is (40, 1220) in design points. The same input object runs through both rounds, so the second
// round also shows that a cancelled touch leaves it ready for a new press.
TEST_F(WindowInputTest, LosingTheWindowCancelsTheTouchWhereItLastWas) {
    for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
        input.handle(mouseButton(true, SDL_BUTTON_LEFT, 10, 10));
        input.handle(mouseMotion(20, 30));
        input.handle(windowEvent(what));
        EXPECT_FALSE(input.touching());
        input.handle(mouseButton(false, SDL_BUTTON_LEFT, 20, 30));   // too late: already cancelled
        auto events = taken();
        ASSERT_EQ(events.size(), 3u);
        EXPECT_EQ(events[2].kind, Kind::TouchCancelled);
        EXPECT_NEAR(events[2].point.x, 40, 0.01f);
        EXPECT_NEAR(events[2].point.y, 1280 - 60, 0.01f);
    }
}

TEST_F(WindowInputTest, EscapeAndBackspaceAreTheBackKeyOncePerPress) {
    input.handle(key(true, SDLK_ESCAPE));
    input.handle(key(true, SDLK_ESCAPE, true));   // held: the desktop repeats, a phone does not
    input.handle(key(false, SDLK_ESCAPE));
    input.handle(key(true, SDLK_BACKSPACE));
    input.handle(key(true, SDLK_a));
    auto events = taken();
    // Two events from five calls: the repeat, the key release and the letter key add nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::BackKey);
    EXPECT_EQ(events[1].kind, Kind::BackKey);
}

// Tilt is read from the keys held at the moment of postTilt(), not from the key events themselves,
// so the host has to call it once per frame for a held key to go on reporting.
TEST_F(WindowInputTest, ArrowsTiltEveryFrameWhileHeldThenLevelOnce) {
    input.postTilt();
    EXPECT_TRUE(taken().empty()) << "lying level, nothing to report";

    input.handle(key(true, SDLK_LEFT));
    input.handle(key(true, SDLK_UP));
    input.postTilt();
    input.postTilt();
    auto held = taken();
    ASSERT_EQ(held.size(), 2u);
    for (const auto& e : held) {
        EXPECT_EQ(e.kind, Kind::Tilt);
        EXPECT_FLOAT_EQ(e.tiltX, -WindowInput::kTilt);
        EXPECT_FLOAT_EQ(e.tiltY, WindowInput::kTilt);
        // Both axes are tilted at once, so tiltZ must shrink to keep the length at 1: its square
        // is 1 - 2 * kTilt * kTilt, and its sign stays negative.
        EXPECT_NEAR(e.tiltX * e.tiltX + e.tiltY * e.tiltY + e.tiltZ * e.tiltZ, 1.0f, 1e-5f) << "gravity stays 1 g";
        EXPECT_LT(e.tiltZ, 0);
    }

    // Left is still down, so adding right brings x to 0, and releasing up brings y to 0. The first
    // postTilt() reports the change to level, and the two after it stay silent.
    input.handle(key(true, SDLK_RIGHT));   // left and right cancel out
    input.handle(key(false, SDLK_UP));
    input.postTilt();
    input.postTilt();
    input.postTilt();
    auto released = taken();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].tiltX, 0);
    EXPECT_EQ(released[0].tiltY, 0);
    EXPECT_FLOAT_EQ(released[0].tiltZ, -1);
}

// handle() does two jobs: it queues input for the game and returns what the host itself must act
// on. A minimize does both, as it also cancels a held touch, while a mouse press returns None
// because it is the game's alone.
TEST_F(WindowInputTest, WhatConcernsTheHostIsHandedBack) {
    using Request = WindowInput::Request;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.handle(quit), Request::Quit);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)), Request::Quit);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), Request::Resized);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), Request::Minimized);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED)), Request::Restored);
    EXPECT_EQ(input.handle(mouseButton(true, SDL_BUTTON_LEFT, 1, 1)), Request::None);
}

// The scale is the smaller of the two ratios, at most 1. On 1248x960 the height gives 960 / 1280 =
// 0.75, so the width is 540. On 400x2000 the width gives 400 / 720, so the height is 711.1, cut to
// 711. On a 1x1 screen the width would be 0.56, yet the result must still be 1, as a side may not
// come out as zero.
TEST(HostSurfaceTest, AWindowFitsTheScreenKeepingItsShape) {
    struct Case {
        Size shape, usable, expected;
    } cases[] = {
        {Size(720, 1280), Size(1248, 960), Size(540, 960)},      // a short screen: height decides
        {Size(720, 1280), Size(400, 2000), Size(400, 711)},      // a narrow one: width decides
        {Size(720, 1280), Size(3000, 3000), Size(720, 1280)},    // never blown up past the frame
        {Size(720, 1280), Size(0, 0), Size(720, 1280)},          // no screen size known
        {Size(720, 1280), Size(1, 1), Size(1, 1)},
    };
    for (const auto& c : cases) {
        Size got = host::HostSurface::fitToScreen(c.shape, c.usable);
        EXPECT_EQ(got, c.expected) << c.usable.width << "x" << c.usable.height << " gave " << got.width << "x"
                                   << got.height;
    }
}

} // namespace

TEST_F(WindowInputTest, TypingGoesToTheAttachedTextFieldAndBackspaceStopsBeingTheBackKey) {
    // The hooks are set through a static call and are not tied to this field, so the test installs
    // two that do nothing and replaces them with empty ones at its end.
    eng::TextField::setKeyboardHooks({[] {}, [] {}});
    eng::TextField* field = eng::TextField::create("", "Helvetica", 18);
    // The test takes a reference of its own, paired with the release() at the end, so the field
    // can still be read after its editing has ended.
    field->retain();
    ASSERT_TRUE(field->attachKeyboard());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, and snprintf keeps within its size and ends it
    // with a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "12");
    input.handle(text);
    // With a field attached, the key removes the last character, '12' to '1', and must not reach
    // the queue as well. Once Return has detached the field, the same key is the back key again.
    input.handle(key(true, SDLK_BACKSPACE));
    input.handle(key(false, SDLK_BACKSPACE));
    EXPECT_EQ("1", field->string());
    EXPECT_TRUE(taken().empty()) << "no back key while typing";

    input.handle(key(true, SDLK_RETURN));
    EXPECT_FALSE(field->isAttached()) << "Return ends the editing";
    input.handle(key(true, SDLK_BACKSPACE));
    std::vector<InputEvent> events = taken();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(Kind::BackKey, events[0].kind);

    field->release();
    eng::TextField::setKeyboardHooks({});
}
