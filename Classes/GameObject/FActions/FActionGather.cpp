// Skeleton: to be built.
#include "GameObject/FActions/FActionGather.h"

#include "GameObject/Mineral.h"
#include "Weapon/Weapon.h"

FActionGather::~FActionGather() {}
void FActionGather::start(Fighter*, Mineral*) {}
void FActionGather::restart(Mineral*) {}
void FActionGather::resetDetectionTimer() {}
void FActionGather::doGather() {}
void FActionGather::pauseGather() {}
void FActionGather::resumeGather() {}
void FActionGather::registerTool(Weapon*) {}
void FActionGather::unregisterTool(Weapon*) {}
void FActionGather::unregisterAllTools() {}
void FActionGather::onEvent(EventObserver, GameObj*, const void*) {}
void FActionGather::terminate() { FAction::terminate(); }
void FActionGather::onExecutorExit() { terminate(); }
int FActionGather::update(float) { return state_; }
