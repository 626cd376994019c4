#pragma once
// The hangar's level-up window: the selected fighter's stats at its level beside those
// of the next level, and the gem price. Confirming spends the gems, saves the new level,
// tells the hangar ("upgrade_plain_level" with the level) and announces the level-up.
// The hangar's buttons are off while it is open. Main thread only.

#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class MenuItemSprite;
class Node;
} // namespace eng

class PlainUpgradeTip : public eng::Layer {
public:
    // Null when the window has nothing to show: a position of 0 or less, a list entry
    // without a loaded type, a class without stats, or a level without a record. The
    // hangar's buttons are back on then. A fighter at the top level gets a window that
    // has closed already (isClosed), with the buttons back on.
    static PlainUpgradeTip* initLayer(int position);

    virtual bool init(int position);
    virtual void touchUpgrade();
    virtual void touchClose();

    bool isClosed() const { return closed_; }
    int position() const { return position_; }
    int level() const { return level_; }
    int gemCost() const { return gemCost_; }
    eng::Node* window() const { return box_; }
    // Rows: life, the class row, defence, speed, build.
    eng::DigitLabel* currentValue(int row) const { return current_[row]; }
    eng::DigitLabel* nextValue(int row) const { return next_[row]; }
    eng::DigitLabel* costText() const { return costText_; }
    eng::MenuItemSprite* upgradeButton() const { return upgradeButton_; }
    eng::MenuItemSprite* cancelButton() const { return cancelButton_; }
    eng::MenuItemSprite* closeButton() const { return closeButton_; }

private:
    void refuse();
    void onUpgrade(eng::Node*) { touchUpgrade(); }
    void onClose(eng::Node*) { touchClose(); }

    int position_ = 0;
    int level_ = 1;
    int gemCost_ = 0;
    eng::DigitLabel* current_[5] = {};
    eng::DigitLabel* next_[5] = {};
    eng::DigitLabel* costText_ = nullptr;
    eng::Node* box_ = nullptr;
    eng::MenuItemSprite* upgradeButton_ = nullptr;
    eng::MenuItemSprite* cancelButton_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    bool closed_ = false;
};
