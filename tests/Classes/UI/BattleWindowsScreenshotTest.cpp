// The battle's windows drawn offscreen with the real pictures and fonts on a 640 x 1136
// screen. Each frame is kept as a PNG file (in $VM_SCREENSHOT_DIR, else ./screenshots) for
// a person to look at, and the places the layout puts things are checked: what should be
// drawn there is, and what should stay dark does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BattleWindowFixture.h"
#include "Layers/TutorialPanel.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "UI/BattleTutorialOver.h"
#include "UI/LangText.h"
#include "UI/MedalTip.h"
#include "UI/MissionResult.h"
#include "UI/PauseLayer.h"
#include "engine/render/GlTestSupport.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;
using engtest::Rgb;

// Each test opens one kind of window, lets its animation run with seconds(), calls shoot() and
// then reads points from the kept frame. Screen coordinates have y growing upwards, so a title bar
// is looked for just under a window's maxY. The limits are loose brightness bounds, not exact
// colours.
class BattleWindowsScreenshotTest : public engtest::ScreenshotTest<windowtest::BattleWindowTest, 640, 1136> {
protected:
    void SetUp() override {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is asked for
        // again here before the settings are changed.
        if (IsSkipped()) return;
        gCommonSave.setInt(kSettingTutorial1, 1);
        gCommonSave.setInt(kSettingTutorial2, 1);
    }
    // A dim stand-in for the battle behind the windows.
    void battleBehind() {
        // The backdrop goes under everything of the default order by its -1. Its opacity of 90 out
        // of 255 keeps it dim: over black, even a white picture point comes to about 90, which
        // leaves room for the checks that expect a dark place.
        eng::Sprite* back = eng::Sprite::create("img/background.png");
        back->setPosition(320, 568);
        back->setOpacity(90);
        layer->addChild(back, -1);
    }
    // Draws one frame and keeps it, also for the pixel checks.
    void shoot(const std::string& name) {
        // The loop runs one more step before the picture is taken, so the frame shows the state
        // one kFrame after the last seconds(). The at() checks read this kept frame, so later
        // changes are not seen until the next shoot().
        d.mainLoop(stationtest::kFrame);
        frame_ = ScreenshotTest::shoot(name);
    }
    Rgb at(float x, float y) const { return ScreenshotTest::at(frame_, x, y); }
    Rgb at(Vec2 p) const { return at(p.x, p.y); }
    Rgb at(const eng::Rect& r) const { return at(r.midX(), r.midY()); }
    // The brightest channel anywhere in the rectangle (on the screen), every other point.
    int brightestIn(const eng::Rect& r) const {
        // The rectangle is cut to the screen first, so a node partly outside is judged by its
        // visible part and one wholly outside gives 0. With steps of 2 both ways about a quarter
        // of the points are read, enough for text and frames but not for a single lit point.
        int best = 0;
        for (float y = std::max(r.minY(), 0.0f); y < std::min(r.maxY(), 1136.0f); y += 2)
            for (float x = std::max(r.minX(), 0.0f); x < std::min(r.maxX(), 640.0f); x += 2)
                best = std::max(best, at(x, y).brightest());
        return best;
    }
    // The on-screen rectangle of a node's box.
    static eng::Rect box(const eng::Node* node) { return node->worldBoundingBox(); }

    eng::Image frame_;
};

TEST_F(BattleWindowsScreenshotTest, TutorialPanelOverABuildButton) {
    battleBehind();
    eng::Layer* tutorial = eng::Layer::create();
    layer->addChild(tutorial, 30000);
    TutorialPanel* panel = TutorialPanel::create(gMainInterfaceManager.findCaptain(1));
    panel->setTouchPriority(-119);
    tutorial->addChild(panel, 998);
    // A build button's place at the bottom of the screen.
    eng::Sprite* button = eng::Sprite::create("img/battle_ui/plain_box.png");
    button->setPosition(300, 90);
    layer->addChild(button);
    world->pauseGame();
    panel->showTutorialCaptain(langText("guide_c_1"), 4, button, button->position());
    seconds(0.7f);
    shoot("tutorial-step-4");
    const eng::Rect text = box(panel->getTextBox());
    // The panel's centre is 640 / 2 + 50 = 370 and the text box lies 140 to its left, so its
    // middle is 230.
    EXPECT_EQ(text.midX(), 370 - 140) << "the panel rests at W / 2 + 50";
    EXPECT_GT(brightestIn(text), 150) << "the text box and its text";
    const eng::Rect lit = box(panel->getHighlight());
    EXPECT_GT(brightestIn(lit), 60) << "the highlight's frame";
    ASSERT_NE(panel->getPointerLine(), nullptr);
    const eng::Rect line = box(panel->getPointerLine());
    EXPECT_GT(at(line.midX(), line.midY()).brightest(), 60) << "the pointer line";
    EXPECT_GT(at(box(panel->getPortraitNode()->children()[0])).brightest(), 0);

    panel->showTutorialCaptain(langText("guide_a_7"), 7, nullptr, Vec2());
    seconds(0.7f);
    shoot("tutorial-step-7");
    EXPECT_EQ(panel->getHand(), nullptr);

    panel->showTutorialCaptainOnMenu(langText("guide_c_2"), 13, nullptr, Vec2(40, 700));
    seconds(0.7f);
    shoot("tutorial-station-13");
}

TEST_F(BattleWindowsScreenshotTest, MedalPanel) {
    battleBehind();
    MedalTip* tip = open(MedalTip::initLayer());
    tip->displayIntroduction();
    seconds(1);
    shoot("medal-introduction");
    EXPECT_GT(brightestIn(box(tip->getChildByTag(MedalTip::kBannerTag))), 150) << "the banner with the mission's name";
    const eng::Rect panel = box(tip->getBox());
    EXPECT_LT(at(panel.midX(), panel.midY()).brightest(), 90) << "the dark panel";

    seconds(4.5f);
    tip->touchLeftButton();
    seconds(0.5f);
    const int data[] = {10, 0};
    gEventDispatcher.dispatchEvent(kEventTimeUpdated, data);
    shoot("medal-panel-in");
    const eng::Rect in = box(tip->getBox());
    // The panel stops at x = 520, which leaves 120 points for the tab, and the sample at 520 + 60
    // = 580 hits the middle of them. After the slide out the same point, 640 - 60, must show the
    // other tab.
    EXPECT_EQ(in.maxX(), 640 - 120) << "beside the right tab";
    EXPECT_GT(at(in.maxX() + 60, in.midY()).brightest(), 60) << "the right tab";

    tip->touchRightButton();
    seconds(0.6f);
    shoot("medal-panel-out");
    EXPECT_GT(at(640 - 60, in.midY()).brightest(), 60) << "the left tab at the screen's edge";
}

TEST_F(BattleWindowsScreenshotTest, ResultWindows) {
    battleBehind();
    startBattle(1, 4, standardBonuses());
    // battleBehind adds to whatever layer is current, so the backdrop is given again after each
    // startBattle, as are the judge's results, before the window is opened.
    battleBehind();
    judge->won = true;
    judge->battleTime = 125;
    judge->kills = 14;
    judge->losses = 2;
    // The three awards and two bonuses add up to the gems: 10 + 20 + 30 + 30 + 10 = 100. The total
    // is written by hand, so a change to one part has to be made to gems as well.
    judge->timeAward = 10;
    judge->killAward = 20;
    judge->lossAward = 30;
    judge->bonus1 = 30;
    judge->bonus3 = 10;
    judge->gems = 100;
    MissionResult* won = open(MissionResult::initLayer());
    seconds(0.5f);
    shoot("result-won");
    const eng::Rect window = box(won->getWindow());
    EXPECT_EQ(window.size.height, 790);
    EXPECT_GT(at(window.midX(), window.maxY() - 20).brightest(), 60) << "the title bar";
    EXPECT_GT(brightestIn(box(won->getButton(MissionResult::kNextTag))), 150);
    EXPECT_LT(at(20, 20).brightest(), 60) << "the shade over the battle";

    startBattle(1, 4, standardBonuses());
    battleBehind();
    judge->gems = 12;
    judge->battleTime = 50;
    // won is not set for this battle, and the window must come out 650 high in place of 790.
    MissionResult* lost = open(MissionResult::initLayer());
    seconds(0.5f);
    shoot("result-lost");
    EXPECT_EQ(box(lost->getWindow()).size.height, 650);

    startBattle(100, 0, {});
    battleBehind();
    judge->battleTime = 400;
    judge->gems = 48;
    judge->endlessBonus = 30;
    judge->fragmentId = 200;
    judge->fragmentCount = 2;
    MissionResult* endless = open(MissionResult::initLayer());
    seconds(0.5f);
    shoot("result-endless");
    EXPECT_GT(at(box(endless->getConditionPanel()).midX(), box(endless->getConditionPanel()).midY()).brightest(), 20);
}

TEST_F(BattleWindowsScreenshotTest, PauseWindow) {
    battleBehind();
    world->pauseGame();
    PauseLayer* pause = open(PauseLayer::initLayer());
    seconds(0.6f);
    shoot("pause");
    const eng::Rect window = box(pause->getWindow());
    EXPECT_EQ(window.midY(), 1136 / 2 + 40);
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // sample lies 150 left of each centre, on the button's face and away from whatever is drawn in
    // its middle.
    for (eng::Node* button : {static_cast<eng::Node*>(pause->getBackToGameButton()), static_cast<eng::Node*>(pause->getRestartButton()),
                              static_cast<eng::Node*>(pause->getLeaveButton())})
        EXPECT_GT(at(box(button).midX() - 150, box(button).midY()).brightest(), 60);
    EXPECT_GT(at(box(pause->getMusicSwitch())).brightest(), 30) << "the music switch";

    tapItem(pause->getRestartButton());
    seconds(0.5f);
    shoot("pause-restart-asked");
}

TEST_F(BattleWindowsScreenshotTest, TutorialOverWindow) {
    battleBehind();
    BattleTutorialOver* over = open(BattleTutorialOver::create());
    seconds(0.5f);
    shoot("tutorial-over");
    const eng::Rect text = box(over->getTextBox());
    // With the middle at 240, the next check holds only while the text is at most 480 wide; a
    // longer line would run off the left edge.
    EXPECT_EQ(text.midX(), 240);
    EXPECT_GE(text.minX(), 0.0f) << "the guide text is on the screen";
    EXPECT_GT(brightestIn(text), 150) << "the guide text";
    const eng::Rect bust = box(over->getPortrait()->children()[0]);
    EXPECT_LE(bust.maxX(), 640) << "the portrait is whole";
}

} // namespace
