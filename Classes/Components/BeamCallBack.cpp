// Skeleton: to be built.
#include "Components/BeamCallBack.h"

void BeamCallBack::setTarget(eng::Object*, eng::Callback<BeamEffect*>) {}
void BeamCallBack::call(BeamEffect*) const {}
