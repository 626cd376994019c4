// The battle tutorial: a chain of numbered steps shown one at a time on the tutorial
// panel. Steps 1 to 9 teach the first battle, step 10 the speed button, step 11 the
// placement of guardians. Showing a step pauses the battle; the panel's acknowledgement
// (a tap or its time-out) comes back as "Update_tutorialpanel_notification" with the
// step, resumes the battle and schedules the next step.
#include "Layers/GameLayer.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/Fighter.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/FighterSlotView.h"
#include "Layers/MapLayer.h"
#include "Layers/TutorialPanel.h"
#include "Model/CommonSave.h"
#include "UI/LangText.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Values.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/GameLayer";
constexpr int kFirstStep = 1;
constexpr int kLastStep = 11;
constexpr float kScrollTime = 1.8f;
const int kControlTags[] = {GameLayer::kPauseTag, GameLayer::kFastTag, GameLayer::kSupportTag, GameLayer::kSpeed1xTag};

// The step number indexes the table directly, so slot 0 is a null filler. Step 8 gives "guide_b_1"
// and step 11 "guide_guard"; 0 or 12 falls outside the range and gives null.
const char* stepKey(int step) {
    static const char* const keys[] = {nullptr,     "guide_a_1", "guide_a_2", "guide_a_3", "guide_a_4", "guide_a_5",
                                       "guide_a_6", "guide_a_7", "guide_b_1", "guide_b_2", "guide_d_1", "guide_guard"};
    return step >= kFirstStep && step <= kLastStep ? keys[step] : nullptr;
}

// The hooks pass the panel around as a plain layer, so show has to cast it back; a layer of
// another type is left alone and nothing is shown.
GameLayer::TutorialPanelHooks realPanel() {
    GameLayer::TutorialPanelHooks hooks;
    hooks.create = [](Captain* captain) -> eng::Layer* { return TutorialPanel::create(captain); };
    hooks.show = [](eng::Layer* panel, const std::string& text, int step, eng::Node* target, eng::Vec2 point) {
        if (auto* tutorial = dynamic_cast<TutorialPanel*>(panel)) tutorial->showTutorialCaptain(text, step, target, point);
    };
    return hooks;
}

// The static is built on first use, so setTutorialPanelHooks, initTutorialLayer and
// showTutorialPanel all work on the same pair whichever of them runs first.
GameLayer::TutorialPanelHooks& hooks() {
    static GameLayer::TutorialPanelHooks current = realPanel();
    return current;
}

} // namespace

// Each hook is replaced on its own, and an empty one puts the real panel's function back. Passing
// two empty hooks therefore undoes an earlier replacement.
void GameLayer::setTutorialPanelHooks(const TutorialPanelHooks& given) {
    const TutorialPanelHooks real = realPanel();
    hooks().create = given.create ? given.create : real.create;
    hooks().show = given.show ? given.show : real.show;
}

void GameLayer::initTutorialLayer() {
    BATTLE_ASSERT(kSource, !tutorialPanel_, "");
    if (tutorialPanel_ || !tutorialLayer_) return;
    // The battle's own captain: the tutorial battle runs with a captain of its own.
    tutorialPanel_ = hooks().create(gGame ? gGame->getCaptain() : nullptr);
    if (tutorialPanel_) {
        tutorialPanel_->setTouchPriority(kControlPriority);
        tutorialLayer_->addChild(tutorialPanel_, kTutorialPanelZ);
    }
    // The observer is added even when no panel could be created; showTutorialPanel then meets the
    // null panel and gives the tutorial up.
    eng::NotificationCenter::instance().addObserver(this, &GameLayer::updateTutorialPanel, kTutorialNotification);
    observingTutorial_ = true;
}

// Finds the node a step points at, or null for a step without one. The fighter buttons count from
// 1, so steps 4, 5 and 6 take buttons 1, 2 and 3, and a list that is too short gives null. Steps 2
// and 3 use gGame unchecked: showTutorialPanel has tested it before calling.
eng::Node* GameLayer::tutorialTarget(int step) const {
    auto button = [this](int n) -> eng::Node* {
        if (!fighterList_ || n < 1 || static_cast<size_t>(n) > fighterList_->getViews().size()) return nullptr;
        return fighterList_->getViews()[static_cast<size_t>(n) - 1];
    };
    switch (step) {
    case 2: return gGame->anyFighter(0, 0);
    case 3: return gGame->getStation(1);
    case 4:
    case 5:
    case 6: return button(step - 3);
    case 8: return captainPanel_ ? captainPanel_->getPortraitButton() : nullptr;
    case 9: return captainPanel_ ? captainPanel_->getMenuItem(3) : nullptr;
    case 10: return buttonsLayer_ ? buttonsLayer_->getChildByTag(kFastTag) : nullptr;
    case 11: return button(5);
    default: return nullptr;
    }
}

// Runs as a timed callback and reads tutorialStep when it fires, not when it was scheduled. Ending
// or abandoning the tutorial sets the step to 0, so a call that comes late does nothing.
void GameLayer::showTutorialPanel(float) {
    const int step = tutorialStep;
    if (step < kFirstStep || step > kLastStep || !gGame) return;
    BATTLE_ASSERT(kSource, tutorialPanel_, "Null TutorialPanel!");
    if (!tutorialPanel_) {
        // A step that cannot be shown would leave the battle paused and untouchable.
        abandonTutorial();
        return;
    }
    gGame->pauseGame();
    // Steps 10 and 11 are not locked here because unlockSpeedTutorial and guardTutorial have
    // already done it a second earlier.
    if (step >= 2 && step <= 9) setTouchEnableOnShowTutorial(false);
    // A missing target (no gatherer out yet, no enemy station) shows the step without a highlight.
    eng::Node* target = tutorialTarget(step);
    // A node's position is relative to its parent, so the parent converts it to world space.
    // Without a target, or with one that has no parent, the point is (0, 0).
    const eng::Vec2 point =
        target && target->parent() ? target->parent()->convertToWorldSpace(target->position()) : eng::Vec2();
    hooks().show(tutorialPanel_, langText(stepKey(step)), step, target, point);
}

// Takes the acknowledged step from the notification, undoes the pause and either ends the chain or
// schedules the next step. An object that is not an IntValue is ignored, and the battle then stays
// as it is.
void GameLayer::updateTutorialPanel(eng::Object* object) {
    auto* acknowledged = dynamic_cast<eng::IntValue*>(object);
    if (!acknowledged) return;
    const int a = acknowledged->value;
    // This must come before tutorialStep moves on, since the unlocking depends on the step just
    // shown. After step 6 the controls stay off even though true is passed; after step 7 they come
    // on, but not the portrait.
    setTouchEnableOnShowTutorial(true);
    if (gGame) gGame->resumeGame();
    tutorialStep = a + 1;
    float delay = 5;
    switch (tutorialStep) {
    case 3:
        // The scroll takes 1.8 seconds and the step follows after 2, so the map is meant to be at
        // rest when showTutorialPanel works out where station 1 is.
        showMapEventOnTutorial(getMapMaxPositionY());
        delay = 2;
        break;
    case 4:
        showMapEventOnTutorial(getMapMinPositionY());
        delay = 2;
        break;
    case 2:
    case 5:
    case 6:
    case 7: delay = 1; break;
    case 8: delay = 10; break;
    case 9:
        // Step 9 points at an item inside the captain panel, so the panel is opened first and the
        // step follows 0.6 seconds later.
        if (captainPanel_) captainPanel_->popUp();
        delay = 0.6f;
        break;
    default: break;
    }
    // Acknowledging step 9 launches skill 3 on the player's behalf and ends the first chain.
    // tutorialStep already holds 10 here, so it is cleared to keep the speed step from following;
    // that step has its own start in unlockSpeedTutorial.
    if (a == 9) {
        eng::MenuItem* skill = captainPanel_ ? captainPanel_->getMenuItem(3) : nullptr;
        BATTLE_ASSERT(kSource, skill, "firstSkillItem is null!");
        if (gGame) gGame->onLaunchSkill(3);
        if (captainPanel_) {
            captainPanel_->backToNormal();
            captainPanel_->backToNormal();
        }
        if (skill) skill->unselected();
        tutorialStep = 0;
        endTutorial();
        return;
    }
    if (a == 10) {
        // Performs what the step explains: speed 1 becomes 2, any other speed becomes 1, and the
        // two buttons swap so that just one of them is shown.
        if (gGame && gGame->getSpeed() == 1) {
            gGame->changeGameSpeed(2);
            setButtonShown(kFastTag, false);
            setButtonShown(kSpeed1xTag, true);
        } else if (gGame) {
            gGame->changeGameSpeed(1);
            setButtonShown(kFastTag, true);
            setButtonShown(kSpeed1xTag, false);
        }
        tutorialStep = 0;
        gCommonSave.setInt(kSettingTutorial3, 1);
        endTutorial();
        return;
    }
    if (a == 11) {
        // The setting is written only on acknowledgement; abandonTutorial ends the tutorial
        // without storing it.
        gCommonSave.setInt(kSettingUnlockGuard, 1);
        tutorialStep = 0;
        endTutorial();
        return;
    }
    scheduleOnce(&GameLayer::showTutorialPanel, delay);
    tutorialStepDelay = delay;
}

void GameLayer::endTutorial() {
    if (!tutorialLayer_) return;
    // The panel that posted the acknowledgement is still in its call: it stays alive
    // until the frame ends.
    tutorialLayer_->retain();
    tutorialLayer_->autorelease();
    if (tutorialPanel_) {
        tutorialPanel_->retain();
        tutorialPanel_->autorelease();
    }
    // The panel goes with the layer's children. Clearing both pointers makes a second call return
    // at the top.
    tutorialLayer_->removeAllChildren();
    tutorialLayer_->removeFromParent();
    tutorialLayer_ = nullptr;
    tutorialPanel_ = nullptr;
}

// Turns every control back on by hand. setTouchEnableOnShowTutorial(true) could not do it, because
// with the step at 0 it keeps them all off.
void GameLayer::abandonTutorial() {
    tutorialStep = 0;
    setTouchEnabled(true);
    for (int tag : kControlTags)
        if (auto* control = buttonsLayer_ ? buttonsLayer_->getChildByTagAs<eng::Layer>(tag) : nullptr)
            control->setTouchEnabled(true);
    if (fighterList_) fighterList_->setTouchEnabled(true);
    if (captainPanel_) {
        captainPanel_->setTouchEnabled(true);
        for (int tag : {CaptainPanel::kPortraitMenuTag, CaptainPanel::kSkillMenuTag})
            if (auto* menu = captainPanel_->getChildByTagAs<eng::Layer>(tag)) menu->setTouchEnabled(true);
    }
    endTutorial();
}

// What is unlocked depends on the step. Up to 6 everything is off whatever enable says. From 7 the
// layer itself is on and the controls follow enable; the portrait follows from 8 and the skill
// menu from 9.
void GameLayer::setTouchEnableOnShowTutorial(bool enable) {
    const int s = tutorialStep;
    setTouchEnabled(s > 6);
    const bool e = s > 6 ? enable : false;
    for (int tag : kControlTags)
        if (auto* control = buttonsLayer_ ? buttonsLayer_->getChildByTagAs<eng::Layer>(tag) : nullptr)
            control->setTouchEnabled(e);
    if (fighterList_) fighterList_->setTouchEnabled(e);
    if (!captainPanel_) return;
    captainPanel_->setTouchEnabled(e);
    auto* head = captainPanel_->getChildByTagAs<eng::Layer>(CaptainPanel::kPortraitMenuTag);
    BATTLE_ASSERT(kSource, head, "captain_head_menu is null!");
    if (head) head->setTouchEnabled(s > 7 ? enable : false);
    auto* skills = captainPanel_->getChildByTagAs<eng::Layer>(CaptainPanel::kSkillMenuTag);
    BATTLE_ASSERT(kSource, skills, "skill_menu is null!");
    if (skills) skills->setTouchEnabled(e);
    // Overrides the line above for steps 7 and 8, where e may be true but the skill menu must
    // still be off, and folds the captain panel back.
    if (s <= 8) {
        if (skills) skills->setTouchEnabled(false);
        captainPanel_->backToNormal();
    }
}

void GameLayer::showMapEventOnTutorial(float y) {
    if (!mapLayer_) return;
    // The overlay and the minimap's box follow the scroll frame by frame.
    schedule(&GameLayer::showMapOffset);
    const eng::Vec2 to(0, y);
    // The unscheduling comes last in the sequence, so the per-frame offset runs for the whole move
    // and then stops. The overlay gets an identical move of its own to stay level with the map.
    mapLayer_->runAction(eng::Sequence::create({eng::EaseSineOut::create(eng::MoveTo::create(kScrollTime, to)),
                                                eng::CallFunc::create(this, &GameLayer::onPreviewEnded),
                                                eng::CallFunc::create(this, &GameLayer::showMapOffsetEnded)}));
    if (overlay_) overlay_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kScrollTime, to)));
}

void GameLayer::showMapOffset(float) {
    if (mapLayer_) setMapOffset(mapLayer_->position());
}

void GameLayer::showMapOffsetEnded() { unschedule(&GameLayer::showMapOffset); }

void GameLayer::unlockSpeedTutorial() {
    tutorialStepDelay = 1;
    // The step is set before the lock because the lock reads it. At 10 the buttons, lists and
    // menus go off while the layer's own touch stays on.
    tutorialStep = 10;
    setTouchEnableOnShowTutorial(false);
    scheduleOnce(&GameLayer::showTutorialPanel, 1);
}

void GameLayer::guardTutorial() {
    tutorialStepDelay = 1;
    // Starts step 11 directly, with the same order as the speed step: number first, then the lock,
    // then the panel a second later.
    tutorialStep = 11;
    setTouchEnableOnShowTutorial(false);
    scheduleOnce(&GameLayer::showTutorialPanel, 1);
}
