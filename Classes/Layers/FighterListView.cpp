// Skeleton: to be built.
#include "Layers/FighterListView.h"

#include "Layers/FighterSlotView.h"

FighterListView* FighterListView::create(eng::Size) { return nullptr; }
bool FighterListView::init(eng::Size) { return false; }
void FighterListView::cancelSelected() { selected_ = nullptr; }
void FighterListView::setSelected(int) {}
void FighterListView::onGuardianLocationSet(FighterSlot*) {}
