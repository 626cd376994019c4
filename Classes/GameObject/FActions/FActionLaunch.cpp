// Skeleton: to be built.
#include "GameObject/FActions/FActionLaunch.h"

void FActionLaunch::start(Fighter*, const eng::Vec2&) {}
void FActionLaunch::onLaunchCompleted() {}
int FActionLaunch::update(float) { return state_; }
