/*
 * Checks the rating dialog: its two texts, its placement in both layouts, and how it leaves the
 * scene. Rating accepts a single tap and removes the dialog after a delay, while refusing or
 * closing removes it at once.
 */
#include <gtest/gtest.h>

#include "StationPageFixture.h"
#include "UI/RateGameTip.h"
#include "engine/label/Label.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

using RateGameTipTest = stationtest::StationPageTest;

TEST_F(RateGameTipTest, RatesOrRefusesOnce) {
    for (bool second : {false, true}) {
        RateGameTip* tip = RateGameTip::initLayer(true, second);
        ASSERT_NE(tip, nullptr);
        std::string expected = second ? "Thanks for playing!\nA five-star rating earns you 8000 gems."
                                      : "Enjoying Voidmantle?\nRate it five stars and get 8000 gems!";
        EXPECT_EQ(tip->message()->string(), expected);
        EXPECT_EQ(tip->window()->position(), Vec2(314, -317));
        EXPECT_EQ(tip->rateButton()->position(), Vec2(272, 140));
        EXPECT_EQ(tip->refuseButton()->position(), Vec2(272, 60));
    }
    // With the first argument false the dialog sits at (320, 505) instead of (314, -317).
    RateGameTip* window = RateGameTip::initLayer(false, false);
    EXPECT_EQ(window->window()->position(), Vec2(320, 505));

    // Rate: one click, then the dialog goes after a second; taps meanwhile do nothing.
    RateGameTip* tip = RateGameTip::initLayer(false, false);
    scene->addChild(tip, 999);
    // The extra reference keeps the dialog alive after it leaves the scene, so that parent() can
    // still be read.
    eng::Retained<RateGameTip> watch(tip);
    frames(6);
    audio.clearRecord();
    tap(centreOf(tip->rateButton()));
    tap(centreOf(tip->rateButton()));
    tap(centreOf(tip->refuseButton()));
    // Three taps, one sound: the first tap blocks both buttons.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kButtonTapSound});
    // 25 frames are about 0.83 s, so the dialog is still there; ten more make about 1.17 s.
    frames(25);
    EXPECT_EQ(tip->parent(), scene);
    frames(10);
    EXPECT_EQ(tip->parent(), nullptr);

    // Refuse or close: gone at once.
    for (bool viaClose : {false, true}) {
        RateGameTip* refused = RateGameTip::initLayer(false, true);
        scene->addChild(refused, 999);
        eng::Retained<RateGameTip> keep(refused);
        frames(6);
        tap(centreOf(viaClose ? refused->closeButton() : refused->refuseButton()));
        EXPECT_EQ(refused->parent(), nullptr);
    }
}

} // namespace
