// The battle tutorial steps with a stand-in panel that notes what it is asked to show:
// the tutorial battle's steps 1 to 9 in order with their delays, pauses and touch rules,
// the speed step, the guardian step, a pause while a step is pending, and a battle whose
// panel could not be made. The acknowledgements are posted as the real panel posts them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BattleScreenFixture.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/Fighter.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/FighterSlotView.h"
#include "UI/LangText.h"
#include "UI/PauseLayer.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

namespace {

using screentest::ScreenTest;

struct Shown {
    int step;
    std::string text;
    eng::Node* target;
    eng::Vec2 point;
};

class BattleTutorialTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLayer::TutorialPanelHooks hooks;
        hooks.create = [this](Captain* c) -> eng::Layer* {
            panelCaptain = c;
            if (!makePanel) return nullptr;
            panel = eng::Layer::create();
            return panel;
        };
        hooks.show = [this](eng::Layer* p, const std::string& text, int step, eng::Node* target, eng::Vec2 point) {
            EXPECT_EQ(p, panel);
            shown.push_back({step, text, target, point});
        };
        GameLayer::setTutorialPanelHooks(hooks);
    }

    // A battle with `count` slots in its bar, through the opening.
    void start(int count, const char* map = "Maps/map1_1") {
        for (int i = 0; i < count; ++i) slots.push_back(new FighterSlot());
        build(map);
        runOpening();
    }
    void acknowledge(int step) {
        eng::NotificationCenter::instance().post(GameLayer::kTutorialNotification, eng::IntValue::create(step));
    }
    // Frames until the next step shows; the seconds that took.
    double untilShown(double limit = 12) {
        const size_t before = shown.size();
        const double from = now;
        while (shown.size() == before && now - from < limit) frames(1);
        return now - from;
    }
    eng::Layer* control(int tag) const { return layer->getButtonsLayer()->getChildByTagAs<eng::Layer>(tag); }
    eng::Layer* panelMenu(int tag) const { return layer->getCaptainPanel()->getChildByTagAs<eng::Layer>(tag); }
    eng::Vec2 worldPoint(const eng::Node* target) const {
        return target->parent()->convertToWorldSpace(target->position());
    }

    bool makePanel = true;
    eng::Layer* panel = nullptr;
    Captain* panelCaptain = nullptr;
    std::vector<Shown> shown;
};

TEST_F(BattleTutorialTest, TheTutorialBattleWalksItsNineSteps) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    start(3);
    ASSERT_NE(layer->getTutorialLayer(), nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), layer->getTutorialLayer());
    EXPECT_EQ(panel->zOrder(), 998);
    EXPECT_EQ(panel->touchPriority(), -119);
    EXPECT_EQ(panelCaptain, captain.get()) << "the battle's own captain";
    // The battle became ready at the end of the opening and began the chain.
    ASSERT_EQ(layer->tutorialStep, 1);
    EXPECT_FLOAT_EQ(layer->tutorialStepDelay, 3);

    struct Step {
        int step;
        const char* key;
        double delay;                          // after the previous acknowledgement
        std::function<eng::Node*()> target;    // as it is when the step shows; null: none
    };
    FighterListView* list = layer->getFighterListView();
    CaptainPanel* captainPanel = layer->getCaptainPanel();
    // Without the build bar's rules the bar has no buttons, and those steps no target.
    auto button = [list](size_t i) {
        return [list, i]() -> eng::Node* { return i < list->getViews().size() ? list->getViews()[i] : nullptr; };
    };
    auto none = []() -> eng::Node* { return nullptr; };
    const Step steps[] = {
        {1, "guide_a_1", 3, none},
        {2, "guide_a_2", 1, [&] { return static_cast<eng::Node*>(world->anyFighter(0, 0)); }},
        {3, "guide_a_3", 2, [&] { return static_cast<eng::Node*>(world->getStation(1)); }},
        {4, "guide_a_4", 2, button(0)},
        {5, "guide_a_5", 1, button(1)},
        {6, "guide_a_6", 1, button(2)},
        {7, "guide_a_7", 1, none},
        {8, "guide_b_1", 10, [&] { return captainPanel->getPortraitButton(); }},
        {9, "guide_b_2", 0.6, [&] { return static_cast<eng::Node*>(captainPanel->getMenuItem(3)); }},
    };
    double ackAt = now;
    for (const Step& s : steps) {
        const size_t before = shown.size();
        while (shown.size() == before && now - ackAt < 12) frames(1);
        const double took = now - ackAt;
        ASSERT_EQ(shown.size(), static_cast<size_t>(s.step)) << "step " << s.step << " never showed";
        // The first one counts from the chain's start, which was part of the opening with the real set-up.
        if (s.step > 1) {
            EXPECT_NEAR(took, s.delay, 0.07) << "step " << s.step;
        }
        const Shown& seen = shown.back();
        EXPECT_EQ(seen.step, s.step);
        EXPECT_EQ(seen.text, langText(s.key));
        eng::Node* target = s.target();
        EXPECT_EQ(seen.target, target) << "step " << s.step;
        // The enemy station and the first button are there; no gatherer is out (the bar has
        // no gatherer slot), so step 2 shows without a highlight.
        if (s.step == 3 || s.step == 4) {
            EXPECT_NE(target, nullptr) << "step " << s.step;
        }
        if (target) {
            EXPECT_EQ(seen.point, worldPoint(target)) << "step " << s.step;
        }
        // A shown step holds the battle.
        EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPaused)) << "step " << s.step;

        // While a step shows, and until step 7 is acknowledged, only the panel takes touches
        // (the map from step 7 on).
        EXPECT_EQ(layer->isTouchEnabled(), s.step >= 7) << "map, step " << s.step;
        EXPECT_FALSE(control(GameLayer::kPauseTag)->isTouchEnabled()) << "step " << s.step;
        EXPECT_FALSE(list->isTouchEnabled()) << "step " << s.step;

        acknowledge(s.step);
        ackAt = now;
        EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay)) << "step " << s.step;
        if (s.step == 2) {
            seconds(1.85);
            EXPECT_FLOAT_EQ(layer->getMapLayer()->position().y, layer->getMapMaxPositionY());
            EXPECT_EQ(layer->getOverlayLayer()->position(), layer->getMapLayer()->position());
        }
        if (s.step == 3) {
            seconds(1.85);
            EXPECT_FLOAT_EQ(layer->getMapLayer()->position().y, 0);
        }
        if (s.step == 7) {
            // From here the map, the buttons, the bar and the panel take touches.
            EXPECT_TRUE(layer->isTouchEnabled());
            EXPECT_TRUE(control(GameLayer::kPauseTag)->isTouchEnabled());
            EXPECT_TRUE(list->isTouchEnabled());
            EXPECT_TRUE(captainPanel->isTouchEnabled());
            EXPECT_FALSE(panelMenu(CaptainPanel::kPortraitMenuTag)->isTouchEnabled());
        }
        if (s.step == 8) {
            EXPECT_TRUE(panelMenu(CaptainPanel::kPortraitMenuTag)->isTouchEnabled());
            seconds(0.3);
            EXPECT_EQ(captainPanel->position(), eng::Vec2(-5, -27)) << "the panel comes up for the skills";
        }
    }
    // The last step ended the chain: the skill was launched and the panel went down.
    EXPECT_EQ(layer->tutorialStep, 0);
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
    EXPECT_EQ(captainPanel->getMotionState(), CaptainPanel::kGoingDown);
    seconds(12);
    EXPECT_EQ(shown.size(), 9u);
}

TEST_F(BattleTutorialTest, TouchRulesFollowTheStep) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    start(3);
    struct Case {
        int step;
        bool argument;
    };
    for (const Case c : {Case{1, true}, Case{6, true}, Case{7, false}, Case{7, true}, Case{8, true},
                         Case{9, false}, Case{9, true}, Case{10, true}}) {
        layer->tutorialStep = c.step;
        layer->setTouchEnableOnShowTutorial(c.argument);
        const bool e = c.step > 6 && c.argument;
        const std::string at = "step " + std::to_string(c.step) + (c.argument ? " on" : " off");
        EXPECT_EQ(layer->isTouchEnabled(), c.step > 6) << at;
        for (int tag : {GameLayer::kPauseTag, GameLayer::kFastTag, GameLayer::kSpeed1xTag, GameLayer::kSupportTag})
            EXPECT_EQ(control(tag)->isTouchEnabled(), e) << at << " button " << tag;
        EXPECT_EQ(layer->getFighterListView()->isTouchEnabled(), e) << at;
        EXPECT_EQ(layer->getCaptainPanel()->isTouchEnabled(), e) << at;
        EXPECT_EQ(panelMenu(CaptainPanel::kPortraitMenuTag)->isTouchEnabled(), c.step > 7 && c.argument) << at;
        EXPECT_EQ(panelMenu(CaptainPanel::kSkillMenuTag)->isTouchEnabled(), c.step > 8 && c.argument) << at;
    }
    layer->tutorialStep = 0;
}

TEST_F(BattleTutorialTest, TheSpeedStepTogglesTheSpeedAndIsNotShownAgain) {
    gCommonSave.setInt(kSettingTutorial3, 0);
    start(3);
    ASSERT_NE(layer->getTutorialLayer(), nullptr);
    untilShown(3);
    ASSERT_EQ(shown.size(), 1u);
    // A second after the battle became ready.
    const screentest::TimedEvent* ready = events.find(kEventStationReady, 0);
    ASSERT_NE(ready, nullptr);
    EXPECT_NEAR(now - ready->at, 1.0, 0.07);
    EXPECT_EQ(shown[0].step, 10);
    EXPECT_EQ(shown[0].text, langText("guide_d_1"));
    EXPECT_EQ(shown[0].target, control(GameLayer::kFastTag));
    // The map stays in the player's hands; the buttons wait for the step.
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_FALSE(control(GameLayer::kFastTag)->isTouchEnabled());

    world->changeGameSpeed(2);
    acknowledge(10);
    EXPECT_EQ(world->getSpeed(), 1);
    EXPECT_TRUE(control(GameLayer::kFastTag)->isVisible());
    EXPECT_FALSE(control(GameLayer::kSpeed1xTag)->isVisible());
    EXPECT_TRUE(control(GameLayer::kFastTag)->isTouchEnabled());
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial3), 1);
    EXPECT_EQ(layer->tutorialStep, 0);
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
}

TEST_F(BattleTutorialTest, TheSpeedStepIsOnlyForTheFirstStage) {
    gCommonSave.setInt(kSettingTutorial3, 0);
    start(3, "Maps/map1_2");
    EXPECT_NE(layer->getTutorialLayer(), nullptr);
    seconds(3);
    EXPECT_TRUE(shown.empty());
}

TEST_F(BattleTutorialTest, TheGuardianStepPointsAtTheFifthButton) {
    gCommonSave.setInt(kSettingUnlockGuard, 0);
    start(5);
    untilShown(3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].step, 11);
    EXPECT_EQ(shown[0].text, langText("guide_guard"));
    const auto& views = layer->getFighterListView()->getViews();
    EXPECT_EQ(shown[0].target, views.size() >= 5 ? views[4] : nullptr);
    acknowledge(11);
    EXPECT_EQ(gCommonSave.getInt(kSettingUnlockGuard), 1);
    EXPECT_EQ(layer->tutorialStep, 0);
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
}

TEST_F(BattleTutorialTest, APauseHoldsThePendingStepUntilTheWindowCloses) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    start(3);
    world->setState(kGsPlay);
    // Step 7 acknowledged: step 8 is due in 10 s.
    layer->tutorialStep = 7;
    acknowledge(7);
    ASSERT_FLOAT_EQ(layer->tutorialStepDelay, 10);
    seconds(2);
    layer->onButtonPressed(static_cast<eng::Control*>(control(GameLayer::kPauseTag)));
    ASSERT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
    seconds(30);
    EXPECT_TRUE(shown.empty());
    // What the pause window does when the player goes back to the battle.
    for (eng::Node* child : layer->children())
        if (dynamic_cast<PauseLayer*>(child)) {
            child->removeFromParent();
            break;
        }
    world->resumeGame();
    world->checkTutorialEnd();
    EXPECT_NEAR(untilShown(), 10, 0.07);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].step, 8);
}

TEST_F(BattleTutorialTest, WithoutAPanelTheChainEndsAndTheBattleStaysPlayable) {
    makePanel = false;
    gCommonSave.setInt(kSettingTutorial1, 0);
    start(3);
    ASSERT_NE(layer->getTutorialLayer(), nullptr);
    EXPECT_EQ(layer->getTutorialPanel(), nullptr);
    world->setState(kGsPlay);
    layer->tutorialStep = 1;
    layer->setTouchEnableOnShowTutorial(false);
    eng::LogCapture log;
    layer->showTutorialPanel();
    EXPECT_TRUE(log.containsSubstring("Null TutorialPanel!"));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
    EXPECT_EQ(layer->tutorialStep, 0);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(control(GameLayer::kPauseTag)->isTouchEnabled());
    EXPECT_TRUE(layer->getFighterListView()->isTouchEnabled());
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
}

TEST_F(BattleTutorialTest, AnAcknowledgementWithoutAStepIsIgnored) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    start(3);
    layer->tutorialStep = 4;
    eng::NotificationCenter::instance().post(GameLayer::kTutorialNotification, nullptr);
    eng::NotificationCenter::instance().post(GameLayer::kTutorialNotification, eng::StringValue::create("4"));
    EXPECT_EQ(layer->tutorialStep, 4);
}

} // namespace
