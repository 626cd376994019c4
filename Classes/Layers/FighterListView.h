#pragma once
// The build bar at the bottom of the battle screen: one button per fighter slot.

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

class FighterSlot;
class FighterSlotView;

class FighterListView : public eng::Layer {
public:
    static FighterListView* create(eng::Size size);   // autoreleased; null when init fails
    bool init(eng::Size size);

    // What the battle world uses.
    void cancelSelected();
    void setSelected(int index);   // 1-based slot index
    void onGuardianLocationSet(FighterSlot* slot);
    FighterSlotView* getSelected() const { return selected_; }

protected:
    eng::RefArray<FighterSlotView> views_;
    FighterSlotView* selected_ = nullptr;
};
