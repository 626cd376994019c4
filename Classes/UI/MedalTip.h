#pragma once
// The medal panel of a finite battle: first the mission's name on a red banner rising from
// the bottom edge, then a small panel at the right edge listing the medal conditions of
// the map's level bonuses (the enemy base, the battle time, the kills or losses) with a
// live clock and count. A time or loss medal that can no longer be earned turns grey and
// the panel's tab flashes. The tabs slide the panel in and out. One live instance.
//
// Level bonus 0 is the base, 1 the time, 2 the kills or losses (told apart by the
// condition's key). A row whose bonus the map lacks is hidden and its events are ignored.

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace eng

struct LevelBonus;

class MedalTip : public eng::Layer {
public:
    static constexpr int kBannerTag = 2000;
    static constexpr int kBaseRowTag = 5000, kTimeRowTag = 5001, kCountRowTag = 5002;
    static constexpr int kBaseMedalTag = 1000, kTimeMedalTag = 1001, kCountMedalTag = 1002;
    static constexpr int kAlertActionTag = 1414;
    static constexpr float kOutAfterSeconds = 4.5f;

    static MedalTip* initLayer();   // autoreleased; logs "MedalTip Alloc!"
    static MedalTip* getInstance(); // the live panel, else null
    MedalTip();
    ~MedalTip() override;           // logs "MedalTip Released!"
    virtual bool init();

    // Called when the battle's display opens: the banner, then event 21, and the panel
    // slides out after 4.5 s.
    void displayIntroduction();

    virtual void moveToOut();
    virtual void touchLeftButton();
    virtual void touchRightButton();
    virtual void moveToOutFinished();
    void alert();
    void ceaseAlert() {}
    void onAlertEnded();
    void onIntroductionFinished();

    // Events 1 (time), 2 (kill), 3 (loss), 4 (base destroyed).
    void onEvent(int type, const void* payload);

    void onEnter() override;
    void onExit() override;

    bool isTimeFailed() const { return timeFailed_; }
    bool isLossFailed() const { return lossFailed_; }
    eng::Scale9Sprite* getBox() const { return box_; }
    eng::Label* getTimeLabel() const { return timeLabel_; }
    eng::Label* getCountCondLabel() const { return countCondLabel_; }
    eng::Label* getClock() const { return clock_; }
    eng::Label* getCount() const { return count_; }
    eng::MenuItemSprite* getLeftTab() const { return leftTab_; }
    eng::MenuItemSprite* getRightTab() const { return rightTab_; }

private:
    void moveOutAfterIntroduction(float dt);
    void greyMedal(int rowTag, int medalTag);

    bool timeFailed_ = false;
    bool lossFailed_ = false;
    eng::Scale9Sprite* box_ = nullptr;
    eng::Label* baseLabel_ = nullptr;
    eng::Label* timeLabel_ = nullptr;
    eng::Label* countCondLabel_ = nullptr;   // the kill or loss condition
    eng::Label* usedTimeLabel_ = nullptr;
    eng::Label* countStatusLabel_ = nullptr; // "has_killed" or "have_lost"
    eng::Label* clock_ = nullptr;
    eng::Label* count_ = nullptr;
    eng::MenuItemSprite* leftTab_ = nullptr;
    eng::MenuItemSprite* rightTab_ = nullptr;
    eng::Menu* tabs_ = nullptr;
    // Where the judge stops paying: the time or loss count from which a condition can no
    // longer hold; -1 when it can always still hold.
    int timeFailsAt_ = -1;
    int lossFailsAt_ = -1;
    bool hasTime_ = false;
    bool countIsKill_ = false;
    bool countIsLoss_ = false;
};
