#pragma once
// One build button: shows whether its slot can build, its cost and its free builds.

#include "Game/FighterSlotObserver.h"
#include "engine/scene/Node.h"

class FighterSlot;

class FighterSlotView : public eng::Node, public FighterSlotObserver {
public:
    static FighterSlotView* create(FighterSlot* slot);   // autoreleased
    bool initWithSlot(FighterSlot* slot);
    ~FighterSlotView() override;   // stops observing its slot

    void onSlotEvent(FighterSlot* slot, int event, const void* data) override;
    FighterSlot* getSlot() const { return slot_; }

protected:
    FighterSlot* slot_ = nullptr;   // the world's
};
