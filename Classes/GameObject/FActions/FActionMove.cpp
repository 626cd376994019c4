// Skeleton: to be built.
#include "GameObject/FActions/FActionMove.h"

void FActionMove::start(Fighter*, const eng::Vec2&) {}
int FActionMove::update(float) { return state_; }
