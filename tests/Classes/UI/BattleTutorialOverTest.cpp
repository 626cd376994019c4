// The window after the tutorial battle: the tutorial's captain whoever is on duty, and one
// tap anywhere back to the station with the captain on duty loaded again.
#include <gtest/gtest.h>

#include "BattleWindowFixture.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "UI/BattleTutorialOver.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

class BattleTutorialOverTest : public windowtest::BattleWindowTest {};

TEST_F(BattleTutorialOverTest, ItShowsTheTutorialsCaptainWithTheGuideText) {
    gData.setCaptainOnDuty(2);
    BattleTutorialOver* over = open(BattleTutorialOver::create());
    ASSERT_NE(over->getPortrait(), nullptr);
    EXPECT_EQ(over->getPortrait()->position(), Vec2(380, 620));
    EXPECT_EQ(over->getPortrait()->zOrder(), 10);
    // Portrait 4's bust stands left (x 100), which puts the text box at (240, 620 - 356).
    EXPECT_EQ(over->getTextBox()->position(), Vec2(240, 264));
    EXPECT_EQ(over->getTextBox()->contentSize(), eng::Size(440, 200));
    EXPECT_EQ(textsOf(over->getTextBox()), std::string(gLanguage.getString("guide_x_1")) + "\n");
    seconds(0.3f);
    EXPECT_EQ(over->getBackdrop()->isEnabled(), true);
}

TEST_F(BattleTutorialOverTest, OneTapAnywhereGoesToTheStationAndASecondDoesNothing) {
    gData.setCaptainOnDuty(2);
    BattleTutorialOver* over = open(BattleTutorialOver::create());
    seconds(0.3f);
    tap(Vec2(600, 40));
    expectDirectorAsked("enterSpaceStation(3)");
    EXPECT_EQ(gGame, nullptr) << "the battle is left before the captains are loaded again";
    EXPECT_NE(gMainInterfaceManager.findCaptain(2), nullptr) << "the captain on duty is loaded again";
    EXPECT_EQ(gMainInterfaceManager.findCaptain(1), nullptr) << "alone";
    EXPECT_FALSE(over->getBackdrop()->isEnabled());
    {
        forgetMoves();
        tap(Vec2(300, 500));
        expectDirectorNotAsked();
    }
}

} // namespace
