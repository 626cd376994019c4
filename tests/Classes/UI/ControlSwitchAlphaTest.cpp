/*
 * Drives a ControlSwitchAlpha with simulated touches and checks three things together: its on/off
 * state, the values its handler reports, and where the face slides. The face holds the on picture,
 * the off picture and the thumb, which move as one with the slider position behind a fixed mask.
 * Slider 0 shows the on side and -80 the off side. State changes at once, while an animated slide
 * needs frames to catch up.
 */
#include <gtest/gtest.h>

#include "UI/ClippingNodeAlpha.h"
#include "UI/ControlSwitchAlpha.h"
#include "UI/ControlSwitchSprite.h"
#include "UiSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

using eng::Vec2;

// Null pixel data is enough, since the tests depend on the size of a picture and not on its
// content.
eng::Sprite* blank(int w, int h) { return eng::Sprite::createWithTexture(eng::Texture::create(nullptr, w, h, "blank")); }

// A switch of a 100 x 40 face, centred at (320, 480): its left edge is at x 270.
class ControlSwitchAlphaTest : public uitest::UiSceneTest {
protected:
    // The pictures go in as mask, on, off, thumb. A fatal failure here keeps the test body from
    // running, so the tests use sw and face without checking them.
    void SetUp() override {
        UiSceneTest::SetUp();
        sw = ControlSwitchAlpha::create(blank(100, 40), blank(100, 40), blank(100, 40), blank(40, 40),
                                        eng::Label::create("ON", "Arial", 12), eng::Label::create("OFF", "Arial", 12));
        ASSERT_NE(sw, nullptr);
        sw->setPosition(320, 480);
        // Stores the state as read during the event, so values is the history of reported states
        // and also shows that isOn() is already up to date when the handler runs.
        sw->addHandler([this](eng::Control*, eng::ControlEvent) { values.push_back(sw->isOn()); },
                       eng::ControlEvent::ValueChanged);
        scene->addChild(sw);
        face = sw->getSwitchSprite();
    }
    // Turns an x on the face into a world point at mid height: at(80) is (350, 480).
    static Vec2 at(float faceX) { return Vec2(270 + faceX, 480); }

    ControlSwitchAlpha* sw = nullptr;
    ControlSwitchSprite_* face = nullptr;
    std::vector<bool> values;
};

TEST_F(ControlSwitchAlphaTest, TheFaceIsCutToTheMaskAndLaidOutBySlider) {
    EXPECT_EQ(sw->contentSize(), eng::Size(100, 40));
    EXPECT_EQ(sw->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(face->getOnPosition(), 0);
    EXPECT_EQ(face->getOffPosition(), 20 - 100);   // thumb width / 2 - on width
    ClippingNodeAlpha* clip = face->getClipper();
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.1f);
    EXPECT_EQ(clip->getStencil(), face->getStencilSprite());
    EXPECT_EQ(clip->zOrder(), 200);
    EXPECT_EQ(face->getThumbSprite()->parent(), clip);
    EXPECT_EQ(face->getThumbSprite()->zOrder(), 200);

    const struct {
        float slider, expected;
    } clamps[] = {{10, 0}, {-30, -30}, {-200, -80}};
    // A request of -200 is held at -80, which puts the on picture at x -30, the off picture at 70
    // and the thumb at 20, flush with the left edge. The labels sit a sixth of the thumb's width
    // further out than their pictures.
    for (const auto& c : clamps) {
        face->setSliderXPosition(c.slider);
        EXPECT_EQ(face->getSliderXPosition(), c.expected);
        const float s = c.expected;
        EXPECT_EQ(face->getOnSprite()->position(), Vec2(50 + s, 20));
        EXPECT_EQ(face->getOffSprite()->position(), Vec2(150 + s, 20));
        EXPECT_EQ(face->getThumbSprite()->position(), Vec2(100 + s, 20));
        EXPECT_FLOAT_EQ(face->getOnLabel()->position().x, 50 + s - 40.0f / 6);
        EXPECT_FLOAT_EQ(face->getOffLabel()->position().x, 150 + s + 40.0f / 6);
    }
    // The stencil stays centred after the slider has moved; if it slid along, the cut would no
    // longer match the switch.
    EXPECT_EQ(face->getStencilSprite()->position(), Vec2(50, 20));
}

TEST_F(ControlSwitchAlphaTest, ATapToggles) {
    began(at(80));
    EXPECT_EQ(face->getThumbSprite()->color(), eng::Color3B(166, 166, 166));
    ended(at(80));
    EXPECT_EQ(face->getThumbSprite()->color(), eng::Color3B(255, 255, 255));
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(values, std::vector<bool>{false});
    frames(6);   // 0.2 s
    EXPECT_EQ(face->getSliderXPosition(), -80);

    // A tap on the left part turns the switch on, just as one on the right turned it off: without
    // movement the position does not matter.
    tap(at(10));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    // Three of the six frames catch the slide between its two ends.
    frames(3);
    EXPECT_GT(face->getSliderXPosition(), -80);
    EXPECT_LT(face->getSliderXPosition(), 0);
    frames(3);
    EXPECT_EQ(face->getSliderXPosition(), 0);
}

TEST_F(ControlSwitchAlphaTest, ADragDecidesByWhereTheFingerEnds) {
    // The middle of the face, x 50, is the limit: ending at 50 gives on, ending at 49 gives off.
    const struct {
        float from, to;
        bool on;
    } cases[] = {{50, 25, false}, {25, 75, true}, {90, 50, true}, {60, 49, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        // setOn reports a value too, so the list is cleared after it and not before.
        sw->setOn(true);
        values.clear();
        began(at(c.from));
        moved(at(c.to));
        EXPECT_TRUE(sw->hasMoved());
        // The slider follows the finger's travel within its range: 50 to 25 gives -25, while 25 to
        // 75 would give +50 and stays at 0.
        EXPECT_EQ(face->getSliderXPosition(), std::max(-80.0f, std::min(0.0f, c.to - c.from)));
        ended(at(c.to));
        EXPECT_EQ(sw->isOn(), c.on);
        // One value is reported per drag, even where the switch was on and stays on.
        EXPECT_EQ(values, std::vector<bool>{c.on});
        frames(7);
        EXPECT_EQ(face->getSliderXPosition(), c.on ? 0 : -80);
    }
}

TEST_F(ControlSwitchAlphaTest, ACancelledTouchChangesNothing) {
    began(at(50));
    moved(at(10));
    cancelled(at(10));
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(face->getThumbSprite()->color(), eng::Color3B(255, 255, 255));
    // The drag had pulled the slider to -40; these frames let it return to the on position.
    frames(7);
    EXPECT_EQ(face->getSliderXPosition(), 0);
}

TEST_F(ControlSwitchAlphaTest, SetOnSlidesAndDisabledDims) {
    sw->setOn(false);
    // Without the second argument the face jumps at once; with it, the state and the event come
    // first and the slide follows.
    EXPECT_EQ(face->getSliderXPosition(), -80);
    sw->setOn(true, true);
    EXPECT_EQ(values, (std::vector<bool>{false, true}));
    EXPECT_EQ(face->getSliderXPosition(), -80);
    frames(6);
    EXPECT_EQ(face->getSliderXPosition(), 0);

    sw->setEnabled(false);
    EXPECT_EQ(face->opacity(), 128);
    EXPECT_EQ(face->getThumbSprite()->displayedOpacity(), 128) << "the whole face dims";
    tap(at(50));
    EXPECT_TRUE(sw->isOn());
    sw->setEnabled(true);
    EXPECT_EQ(face->opacity(), 255);
    // The same tap works once the switch is enabled, so it was the disabled state that stopped the
    // earlier one.
    tap(at(50));
    EXPECT_FALSE(sw->isOn());
}

TEST_F(ControlSwitchAlphaTest, MissingPicturesAreReported) {
    eng::LogCapture log;
    EXPECT_EQ(ControlSwitchAlpha::create(nullptr, blank(10, 10), blank(10, 10), blank(4, 4)), nullptr);
    EXPECT_EQ(ControlSwitchAlpha::create(blank(10, 10), blank(10, 10), blank(10, 10), nullptr), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Mask must not be nil."));
    EXPECT_TRUE(log.contains("Assert failed: thumbSprite must not be nil."));
    // Only the absent picture is reported, not those that were passed in.
    EXPECT_FALSE(log.contains("Assert failed: onSprite must not be nil."));
    frames(1);
}

} // namespace
