// Skeleton: to be built.
#include "Game/FighterSlot.h"

FighterSlot::~FighterSlot() {}
void FighterSlot::setType(FighterType*, unsigned char, Game*) {}
FighterLevel* FighterSlot::getFLevel() const { return nullptr; }
void FighterSlot::refreshFlag() {}
float FighterSlot::getCdProgress() const { return 0; }
bool FighterSlot::readyForNextBuild() const { return false; }
void FighterSlot::addObserver(FighterSlotObserver*) {}
void FighterSlot::removeObserver(FighterSlotObserver*) {}
void FighterSlot::removeAllObservers() {}
void FighterSlot::notifyObservers(int, const void*) {}
void FighterSlot::update(float) {}
void FighterSlot::onNewBuildStart(FighterBuildTimer*) {}
void FighterSlot::onMineralUpdated(int) {}
void FighterSlot::onBuildCompleted() {}
void FighterSlot::onBuildForbidden() {}
