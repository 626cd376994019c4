/*
 * Drives one on/off switch through synthetic touches and checks its picture layout, its slider
 * position and the changes it reports. Each test puts a switch on the scene, feeds it a touch path
 * at points measured along its face, and lets frames pass until the slide has ended. A change
 * handler writes the new state to the journal, so the tests see how often a change was reported as
 * well as which state resulted.
 */
#include "UiFixture.h"
#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/label/Label.h"
#include "engine/ui/ControlSwitch.h"

using namespace eng;
using namespace uitest;

namespace {

// A 100 x 40 face: on and off pictures 80 wide, a 40-wide thumb. The slider runs from
// 0 (on) to 40 / 2 - 80 = -60 (off); the switch is centred at (320, 480).
class ControlSwitchTest : public UiTest {
protected:
    ControlSwitch* addSwitch() {
        ControlSwitch* s = ControlSwitch::create(blank(100, 40), blank(80, 40), blank(80, 40), blank(40, 40),
                                                 Label::create("on", "Helvetica", 16),
                                                 Label::create("off", "Helvetica", 16));
        s->setPosition(320, 480);
        // The handler reads the state back from the sender, so a journal entry also shows that the
        // state had changed before the notice went out.
        s->addHandler([this](Control* c, ControlEvent) {
            journal.push_back(static_cast<ControlSwitch*>(c)->isOn() ? "on" : "off");
        }, ControlEvent::ValueChanged);
        scene->addChild(s);
        return s;
    }
    // Screen x of a point at local x on the switch's face.
    static Vec2 at(float localX) { return Vec2(320 - 50 + localX, 480); }
    // The cast drops any part of a frame, and a slide only begins on the frame after it is asked
    // for; the two extra frames cover both.
    void settle() { frames(static_cast<int>(ControlSwitch::kSlideSeconds / kFrame) + 2); }
    LogCapture quiet;   // headless, each face says once that it cannot clip
};

TEST_F(ControlSwitchTest, BuildsAFaceClippedByTheMaskAndLaysItOutBySlider) {
    ControlSwitch* s = addSwitch();
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->contentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(s->offPosition(), -60);
    ASSERT_NE(s->face(), nullptr);
    EXPECT_EQ(s->face()->stencil(), s->maskSprite());
    EXPECT_EQ(s->thumbSprite()->parent(), s->face());
    // The pictures move as one with the slider: the thumb sits at 80 + slider, the on picture at
    // 40 + slider and the off picture at 120 + slider. At -30 that gives 50 for the thumb and 90
    // for the off picture.
    EXPECT_EQ(s->thumbSprite()->position(), Vec2(80, 20));
    EXPECT_EQ(s->onSprite()->position(), Vec2(40, 20));
    EXPECT_EQ(s->offSprite()->position(), Vec2(120, 20));
    s->setSliderX(-30);
    EXPECT_EQ(s->thumbSprite()->position(), Vec2(50, 20));
    EXPECT_EQ(s->offSprite()->position(), Vec2(90, 20));
    s->setSliderX(-500);   // clamped
    EXPECT_FLOAT_EQ(s->sliderX(), -60);
}

TEST_F(ControlSwitchTest, TapTogglesOnceAndSlidesIntoPlace) {
    ControlSwitch* s = addSwitch();
    tap(at(50));
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(journal, (Journal{"off"}));
    EXPECT_FLOAT_EQ(s->sliderX(), 0);   // the slide starts on the next frame
    frames(2);
    EXPECT_GT(s->sliderX(), -60);
    EXPECT_LT(s->sliderX(), 0);
    settle();
    EXPECT_FLOAT_EQ(s->sliderX(), -60);
    tap(at(10));
    settle();
    EXPECT_TRUE(s->isOn());
    EXPECT_FLOAT_EQ(s->sliderX(), 0);
    EXPECT_EQ(journal, (Journal{"off", "on"}));
}

TEST_F(ControlSwitchTest, AShakyTapStillToggles) {
    ControlSwitch* s = addSwitch();
    began(at(50));
    // Three points of travel is too little to count as a drag, so the release still toggles.
    moved(at(53));
    ended(at(53));
    EXPECT_FALSE(s->isOn());
    EXPECT_FALSE(s->hasMoved());
}

struct Drag {
    bool startOn;
    float by;          // finger travel in x from the middle of the face
    bool endsOn;
};

TEST_F(ControlSwitchTest, ADragDecidesByWhereTheThumbIsLeft) {
    // The middle of the travel is slider -30: the thumb at the face's centre.
    const std::vector<Drag> cases = {
        {true, -20, true},  {true, -29, true},  {true, -31, false}, {true, -80, false},
        {false, 20, false}, {false, 31, true},  {false, 29, false}, {false, 90, true},
    };
    for (const Drag& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << (c.startOn ? "on" : "off") << ", by " << c.by);
        // The last case's switch stands on the same spot and could take the touches meant for the
        // new one.
        scene->removeAllChildren();
        ControlSwitch* s = addSwitch();
        s->setOn(c.startOn);
        // Drops the entry that setOn(false) made, so that only the drag is counted below.
        journal.clear();
        began(at(50));
        moved(at(50 + c.by / 2));
        moved(at(50 + c.by));
        EXPECT_TRUE(s->hasMoved());
        ended(at(50 + c.by));
        settle();
        EXPECT_EQ(s->isOn(), c.endsOn);
        EXPECT_FLOAT_EQ(s->sliderX(), c.endsOn ? 0 : -60);
        EXPECT_EQ(journal.size(), c.startOn == c.endsOn ? 0u : 1u);
    }
}

TEST_F(ControlSwitchTest, TheThumbGreysWhileHeldAndACancelLeavesTheState) {
    ControlSwitch* s = addSwitch();
    began(at(50));
    EXPECT_EQ(s->thumbSprite()->color(), ControlSwitch::kPressedThumbColor);
    // This takes the slider past the middle, where a release would turn the switch off; the cancel
    // must slide it back instead.
    moved(at(0));
    cancelled(at(0));
    EXPECT_EQ(s->thumbSprite()->color(), Color3B(255, 255, 255));
    settle();
    EXPECT_TRUE(s->isOn());
    EXPECT_FLOAT_EQ(s->sliderX(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ControlSwitchTest, SetOnReportsOnlyRealChanges) {
    ControlSwitch* s = addSwitch();
    s->setOn(true);
    EXPECT_TRUE(journal.empty());
    s->setOn(false);
    EXPECT_FLOAT_EQ(s->sliderX(), -60);
    // The state is already off, so this call adds nothing and the journal keeps its single entry.
    s->setOn(false, true);
    EXPECT_EQ(journal, (Journal{"off"}));
}

TEST_F(ControlSwitchTest, DisabledSwitchIsDimAndTakesNoTouches) {
    ControlSwitch* s = addSwitch();
    s->setEnabled(false);
    EXPECT_EQ(s->opacity(), ControlSwitch::kDisabledOpacity);
    // The thumb is dimmed through its ancestors, not by an opacity of its own.
    EXPECT_EQ(s->thumbSprite()->displayedOpacity(), ControlSwitch::kDisabledOpacity);
    tap(at(50));
    EXPECT_TRUE(s->isOn());
    s->setEnabled(true);
    EXPECT_EQ(s->opacity(), 255);
    tap(at(50));
    EXPECT_FALSE(s->isOn());
}

TEST_F(ControlSwitchTest, MissingPicturesAreReported) {
    LogCapture log;
    // Both missing pictures are named in one call, while the mask, which was given, is not
    // mentioned.
    EXPECT_EQ(ControlSwitch::create(blank(100, 40), nullptr, blank(80, 40), nullptr), nullptr);
    EXPECT_TRUE(log.containsSubstring("the on sprite must not be null"));
    EXPECT_TRUE(log.containsSubstring("the thumb sprite must not be null"));
    EXPECT_FALSE(log.containsSubstring("the mask sprite"));
}

} // namespace
