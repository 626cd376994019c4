#pragma once
// The captain's box at the bottom left of the battle screen: the portrait (a tap raises or
// lowers the panel), the mineral counter, the ten-segment skill energy bar, the drop list
// above it and, when raised, the three skill buttons. A skill press asks the battle world
// to launch the skill and shows the outcome: the captain's portrait with the skill's
// name, a tip asking for a map point, or a short message.

#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class MenuItem;
class Sprite;
} // namespace eng

class Captain;
class DropTipList;

class CaptainPanel : public eng::Layer {
public:
    static constexpr int kPortraitMenuTag = 1300;
    static constexpr int kPortraitTag = 1000;
    static constexpr int kSkillMenuTag = 1200;
    static constexpr int kSkillTagBase = 1001;   // skill i is 1001 + i
    static constexpr int kSkillTipTag = 100;
    static constexpr int kMessageTag = 105;
    static constexpr int kMessageLabelTag = 10;
    static constexpr int kGlowTag = 300;         // on the panel's parent
    static constexpr int kMotionActionTag = 2000;
    static constexpr int kSegments = 10;
    static constexpr float kPanelX = -5;
    static constexpr float kDownY = -235;
    static constexpr float kUpY = -27;
    static constexpr float kPortraitY = 323;

    enum Motion { kDown = 0, kRising = 1, kUp = 2, kGoingDown = 3 };
    enum TipMotion { kTipResting = 0, kTipBack = 1, kTipOut = 2 };

    static CaptainPanel* create(Captain* captain);   // autoreleased; null (logged) without a captain
    bool init(Captain* captain);

    void onEnter() override;
    void onExit() override;
    // Taken inside the box, so that a tap on the panel never reaches the map.
    bool onTouchBegan(eng::Touch* touch) override;

    void onMenuPressed(eng::MenuItem* item);
    void popUp();
    void backToNormal();
    void onSkillLaunched(int skillIndex);
    void cancelSkill();
    void showSkillTip(bool show);
    void displayMessage(const std::string& text, float seconds);
    void cancleMessage();

    // Skill button 1..3; null (logged) when missing.
    eng::MenuItem* getMenuItem(int index) const;
    void enableSkillButton(int index, bool enable);
    // A button is enabled exactly when the energy is full and its skill is unlocked.
    void refreshSkillButton();
    void unselectSkillButton();
    void disableSkillButtons();

    // The energy bar at fraction 0..1 of full: whole tenths show.
    void setEnergyState(float fraction);
    void updateSparNum(int amount);
    void startRechargeAttention();
    void stopRechargeAttention();
    // The captain's portrait slides across the screen with a text.
    void showCaptain(int portrait, const std::string& text);

    // Events 28 and 29 of the battle world.
    void onEvent(int eventId, const void* data);

    // What the battle world and the tutorial use.
    DropTipList* getDropTipList() const { return dropList_; }
    eng::Node* getPortraitButton() const { return portrait_; }   // drops fly to it
    int getMotionState() const { return motion_; }
    int getTipMotionState() const { return tipMotion_; }
    eng::DigitLabel* getSparLabel() const { return spar_; }
    eng::Sprite* getSegment(int i) const { return i >= 0 && i < kSegments ? segments_[i] : nullptr; }
    int getLastShown() const { return lastShown_; }
    Captain* getCaptain() const { return captain_; }

protected:
    void onRisen();
    void onLowered();
    void onTipRested();
    void runMotion(float y, void (CaptainPanel::*done)());

    Captain* captain_ = nullptr;         // the progress registry's
    DropTipList* dropList_ = nullptr;    // children
    eng::Node* portrait_ = nullptr;      // the portrait menu item
    eng::DigitLabel* spar_ = nullptr;
    eng::Sprite* segments_[kSegments] = {};
    int lastShown_ = kSegments - 1;
    int motion_ = kDown;
    int tipMotion_ = kTipResting;
};
