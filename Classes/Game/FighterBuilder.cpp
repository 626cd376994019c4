// Skeleton: to be built.
#include "Game/FighterBuilder.h"

FighterBuilder::~FighterBuilder() {}
bool FighterBuilder::readyForNextBuild(FighterSlot*) const { return false; }
int FighterBuilder::tryScheduleBuild(FighterSlot*) { return 0; }
bool FighterBuilder::canBuildMore() const { return false; }
void FighterBuilder::update(float) {}
void FighterBuilder::cancleAllBuilds() {}
void FighterBuilder::purgeTimerPool() {}
void FighterBuilder::terminate() {}
