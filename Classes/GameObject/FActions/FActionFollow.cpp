// Skeleton: to be built.
#include "GameObject/FActions/FActionFollow.h"

#include "GameObject/GameObj.h"

void FActionFollow::start(Fighter*, GameObj*) {}
void FActionFollow::restart(GameObj*) {}
void FActionFollow::onTargetLost(GameObj*) {}
void FActionFollow::keepApart(float) {}
void FActionFollow::terminate() { FAction::terminate(); }
int FActionFollow::update(float) { return state_; }
