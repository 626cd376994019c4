// Skeleton: to be built.
#include "GameObject/FActions/FActionTeleport.h"

void FActionTeleport::start(Fighter*, eng::Vec2) {}
int FActionTeleport::update(float) { return state_; }
