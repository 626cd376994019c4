// Skeleton: to be built.
#include "GameObject/FActions/FActionHeal.h"

#include "GameObject/GameObj.h"
#include "Weapon/Weapon.h"

FActionHeal::~FActionHeal() {}
void FActionHeal::start(Fighter*, GameObj*) {}
void FActionHeal::restart(GameObj*) {}
void FActionHeal::resetDetectionTimer() {}
void FActionHeal::doHeal() {}
void FActionHeal::onLostFollowTarget() {}
void FActionHeal::onEvent(EventObserver, GameObj*, const void*) {}
void FActionHeal::registerTool(Weapon*) {}
void FActionHeal::unregisterTool(Weapon*) {}
void FActionHeal::unregisterAllTools() {}
void FActionHeal::terminate() { FAction::terminate(); }
void FActionHeal::onExecutorExit() { terminate(); }
int FActionHeal::update(float) { return state_; }
