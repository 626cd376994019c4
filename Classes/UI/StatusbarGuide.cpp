// The station's guide, steps 12 to 16: the hangar and the galaxy map after the first
// battle (12 to 15), and the fragment list once the first fragment is in (16). Each step
// is shown on the guide panel; its acknowledgement comes back as the notification
// "Update_tutorialpanel_notification" with the step.

#include "Layers/TutorialPanel.h"
#include "Model/CommonSave.h"
#include "Model/MainInterfaceManager.h"
#include "UI/LangText.h"
#include "UI/ListLayer.h"
#include "UI/MainButtonList.h"
#include "UI/MiniLoading.h"
#include "UI/StationPanel.h"
#include "UI/StationScreens.h"
#include "UI/Statusbar.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kGuideNotification = "Update_tutorialpanel_notification";
constexpr int kGuidePanelPriority = -119;
constexpr int kGuideLayerZ = 9999;
constexpr int kGuidePanelZ = 998;
constexpr float kTapSwipeLimit = 30;

// The guide panel is the battle's tutorial panel, made for the captain on duty; without
// that captain there is no panel and the guide does not run.
eng::Layer* makeGuidePanel(int captainId) { return TutorialPanel::create(gMainInterfaceManager.findCaptain(captainId)); }
void showOnMenu(eng::Layer* panel, const std::string& text, int step, eng::Node* target, eng::Vec2 point) {
    if (auto* guide = dynamic_cast<TutorialPanel*>(panel)) guide->showTutorialCaptainOnMenu(text, step, target, point);
}

Statusbar::GuidePanelHooks gHooks{makeGuidePanel, showOnMenu};

} // namespace

void Statusbar::setGuidePanelHooks(const GuidePanelHooks& hooks) {
    gHooks.create = hooks.create ? hooks.create : makeGuidePanel;
    gHooks.show = hooks.show ? hooks.show : showOnMenu;
}

void Statusbar::initTutorial() {
    guideLayer_ = eng::Layer::create();
    guideLayer_->setPosition(0, 0);
    addChild(guideLayer_, kGuideLayerZ, kGuideLayerTag);
    initTutorialLayer();
}

void Statusbar::initTutorialLayer() {
    if (guidePanel_) {
        ENG_ASSERT(false, "Tutorial panel exists already!");
        return;
    }
    guidePanel_ = gHooks.create(gMainInterfaceManager.captainOnDutyId);
    if (guidePanel_) {
        guidePanel_->setTouchPriority(kGuidePanelPriority);
        if (guideLayer_) guideLayer_->addChild(guidePanel_, kGuidePanelZ);
    }
    eng::NotificationCenter::instance().addObserver(this, &Statusbar::updateTutorialPanel, kGuideNotification);
    guideStep_ = 0;
}

void Statusbar::beginStationGuide() {
    if (guideStep_ != 0) return;
    guideStep_ = 12;
    scheduleOnce(&Statusbar::showTutorialPanel, 0.5f);
}

void Statusbar::endGuide() {
    guideStep_ = 0;
    if (guideLayer_) {
        guideLayer_->removeAllChildren();
        guideLayer_->removeFromParent();
        guideLayer_ = nullptr;
    }
    guidePanel_ = nullptr;
}

void Statusbar::showTutorialPanel(float) {
    const int step = guideStep_;
    if (step < 12 || step > 16) return;
    eng::Node* target = nullptr;
    eng::Vec2 point;
    const char* key = nullptr;
    switch (step) {
    case 12: key = "guide_c_1"; break;
    case 13:
        key = "guide_c_2";
        if (head_) {
            const eng::Vec2 world = head_->parent()->convertToWorldSpace(head_->position());
            point = eng::Vec2(world.x, world.y * 0.7f);
        }
        break;
    case 14:
        key = "guide_c_3";
        target = head_;
        if (head_) point = head_->parent()->convertToWorldSpace(head_->position());
        break;
    case 15: key = "guide_c_4"; break;
    case 16:
        key = "guide_e_1";
        target = StationScreens::isPanelOpen(kPanelPlainInfo) ? MiniLoading::getPlainInfoLayerCollectionButton()
                                                              : nullptr;
        if (target && target->parent()) point = target->parent()->convertToWorldSpace(target->position());
        break;
    }
    // A step that cannot be shown is never acknowledged: the station keeps its touch (or
    // gets it back from the step before) and the guide ends without being marked done, so
    // that it comes again another time.
    if (!guidePanel_ || (step == 16 && !target)) {
        if (step != 12) setTouchEnableOnShowTutorial(true);
        endGuide();
        return;
    }
    if (step != 16) setTouchEnableOnShowTutorial(false);
    gHooks.show(guidePanel_, langText(key), step, target, point);
}

void Statusbar::updateTutorialPanel(eng::Object* object) {
    auto* acknowledged = dynamic_cast<eng::IntValue*>(object);
    if (!acknowledged) return;
    const int s = acknowledged->value;
    guideStep_ = s + 1;
    if (s == 12 || s == 14) {
        const int panel = s == 12 ? kPanelPlainInfo : kPanelMap;
        if (MainButtonList* list = MainButtonList::getInstance()) {
            ListLayer* carousel = list->carousel();
            if (carousel && carousel->getLastSwipeLength() < kTapSwipeLimit) carousel->moveToItem(panel, true);
            list->tintButtonToWhite(panel);
        }
        loadingUI(panel);
    }
    if (s == 15) {
        // Touch comes back for the step just acknowledged: its galaxy map was switched off.
        guideStep_ = s;
        setTouchEnableOnShowTutorial(true);
        gCommonSave.setInt(kSettingTutorial2, 1);
        endGuide();
        return;
    }
    if (s == 16) {
        setTouchEnableOnShowTutorial(true);
        MiniLoading::showPlainInfoLayerTatterCollection();
        gCommonSave.setInt(kSettingTutorial4, 1);
        endGuide();
        return;
    }
    scheduleOnce(&Statusbar::showTutorialPanel, s == 14 ? 0.8f : 0.3f);
}

void Statusbar::setTouchEnableOnShowTutorial(bool enabled) {
    enabledAllMenu(enabled);
    if (MainButtonList* list = MainButtonList::getInstance()) {
        list->setListEnabled(enabled);
        list->setArrowButtonEnabled(enabled);
    }
    MiniLoading::setOtherLayerButtonEnableWhenTutorial(guideStep_, enabled);
}

void Statusbar::showTatterTutorial() {
    if (gCommonSave.getInt(kSettingTutorial2) == 0 || gCommonSave.getInt(kSettingTutorial4) != 0 ||
        gCommonSave.getInt(kSettingHaveTatter) == 0)
        return;
    if (!getChildByTag(kGuideLayerTag)) initTutorial();
    if (!StationScreens::isPanelOpen(kPanelPlainInfo)) return;
    guideStep_ = 16;
    setTouchEnableOnShowTutorial(false);
    scheduleOnce(&Statusbar::showTutorialPanel, 0.5f);
}
