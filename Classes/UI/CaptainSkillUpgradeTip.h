#pragma once
// The window the captain screen opens for one skill of one captain: the skill's name with
// its level in Roman numerals and its description filled with the level's numbers; while
// the skill can still rise, the next level and a hold-to-upgrade button that spends a
// diamond a frame into the skill's experience. A locked skill shows its unlock level, a
// skill at its top level says so. One at a time.

#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class ControlButton;
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Scale9Sprite;
} // namespace eng

class Captain;
class SkillType;
struct SkillLevel;

class CaptainSkillUpgradeTip : public eng::Layer {
public:
    static constexpr int kUpgradeButtonPriority = -128;

    // The window, or null (logged) when init fails.
    static CaptainSkillUpgradeTip* initLayer(int captainId, int slot);
    static CaptainSkillUpgradeTip* getInstance();

    virtual bool init(int captainId, int slot);
    virtual void touchCloseButton();
    virtual void upgradeButtonTouchDown();
    virtual void upgradeButtonTouchEnd();
    virtual void upgradeButtonTouchCancle();
    virtual void setCaptainExpProgress();
    // Saves the captain's skill experiences.
    virtual void saveStatus();
    virtual void flushCaptainSkillInfo();
    virtual void noDiamonTipCallBack(eng::Node* tip);

    // The description of a skill at a level, formatted as the window shows it: the
    // current one by the number of "%d" in its text, the next one always with the pair of
    // its skill (see the .cpp). "" for a missing level.
    static std::string currentDescription(const SkillType& type, int level);
    static std::string nextDescription(const SkillType& type, int level);

    void update(float dt) override;
    void onBackKey() override;
    void onExit() override;

    // For tests.
    bool isLocked() const { return locked_; }
    bool isTopLevel() const { return topLevel_; }
    bool isHolding() const { return holding_; }
    int experienceShown() const { return experience_; }
    int experienceNeeded() const { return needed_; }
    eng::Scale9Sprite* window() const { return window_; }
    eng::Label* title() const { return title_; }
    eng::Label* description() const { return description_; }
    eng::Label* nextTitle() const { return nextTitle_; }
    eng::Label* nextDescription() const { return nextDescription_; }
    eng::Label* maxLevelLabel() const { return maxLevel_; }
    eng::ControlButton* upgradeButton() const { return upgradeButton_; }
    eng::Scale9Sprite* experienceFill() const { return fill_; }
    eng::MenuItemSprite* closeButton() const { return closeButton_; }

private:
    Captain* captain() const;
    SkillType* skillType() const;
    int skillLevel() const;
    void layOutTopLevel();
    void finishHold();
    void showNoDiamonTip();
    void flyDiamond();
    void placeTitles();

    int captainId_ = 0;
    int slot_ = 1;
    int experience_ = 0;
    int needed_ = 0;
    bool locked_ = false;
    bool topLevel_ = false;
    int holdCounter_ = 10;
    bool holding_ = false;
    bool noDiamonShown_ = false;

    eng::Scale9Sprite* window_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    eng::Label* title_ = nullptr;
    eng::Label* description_ = nullptr;
    eng::Scale9Sprite* bottomBox_ = nullptr;
    eng::Label* nextHeading_ = nullptr;
    eng::Label* nextTitle_ = nullptr;
    eng::Label* nextDescription_ = nullptr;
    eng::Label* maxLevel_ = nullptr;
    eng::Node* bar_ = nullptr;
    eng::Scale9Sprite* fill_ = nullptr;
    eng::ControlButton* upgradeButton_ = nullptr;
};
