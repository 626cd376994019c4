// Skeleton: to be built.
#include "Layers/FighterSlotView.h"

FighterSlotView* FighterSlotView::create(FighterSlot*) { return nullptr; }
bool FighterSlotView::initWithSlot(FighterSlot* slot) {
    slot_ = slot;
    return false;
}
FighterSlotView::~FighterSlotView() {}
void FighterSlotView::onSlotEvent(FighterSlot*, int, const void*) {}
