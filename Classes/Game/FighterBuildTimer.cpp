// Skeleton: to be built.
#include "Game/FighterBuildTimer.h"

void FighterBuildTimer::setSlot(FighterSlot*) {}
void FighterBuildTimer::tick(float) {}
float FighterBuildTimer::getProgress() const { return 0; }
