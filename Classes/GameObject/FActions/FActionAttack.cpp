// Skeleton: to be built.
#include "GameObject/FActions/FActionAttack.h"

#include "GameObject/GameObj.h"
#include "Weapon/Weapon.h"

FActionAttack::~FActionAttack() {}
void FActionAttack::start(Fighter*, GameObj*) {}
void FActionAttack::restart(GameObj*) {}
void FActionAttack::findTarget() {}
bool FActionAttack::researchTarget() { return false; }
bool FActionAttack::findAggressiveTarget(int) { return false; }
void FActionAttack::resetSearchTimer() {}
void FActionAttack::onTargetKilled(GameObj*) {}
void FActionAttack::onEvent(EventObserver, GameObj*, const void*) {}
void FActionAttack::onLostFollowTarget(GameObj*) {}
void FActionAttack::doAttack() {}
void FActionAttack::registerWeapon(Weapon*) {}
void FActionAttack::unregisterWeapon(Weapon*) {}
void FActionAttack::unregisterAllWeapon() {}
void FActionAttack::terminate() { FAction::terminate(); }
void FActionAttack::onExecutorExit() { terminate(); }
int FActionAttack::update(float) { return state_; }
