#pragma once
// The captain's box at the bottom left of the battle screen: portrait, mineral counter,
// skill energy bar, drop list and, when raised, the three skill buttons.

#include <string>

#include "engine/scene/Layer.h"

class Captain;
class DropTipList;

class CaptainPanel : public eng::Layer {
public:
    static CaptainPanel* create(Captain* captain);   // autoreleased; null without a captain
    bool init(Captain* captain);

    // What the battle world uses.
    DropTipList* getDropTipList() const { return dropList_; }
    eng::Node* getPortraitButton() const { return portrait_; }   // drops fly to it
    void onSkillLaunched(int skillIndex);
    void cancelSkill();
    void updateSparNum(int amount);
    void setEnergyState(float fraction);

protected:
    Captain* captain_ = nullptr;
    DropTipList* dropList_ = nullptr;   // a child
    eng::Node* portrait_ = nullptr;     // the portrait menu item
};
