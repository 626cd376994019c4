// Skeleton: to be built.
#include "GameObject/FActions/FActionTransport.h"

void FActionTransport::start(Fighter*, const eng::Vec2&) {}
int FActionTransport::update(float) { return state_; }
bool FActionTransport::readyForTeleport() const { return false; }
