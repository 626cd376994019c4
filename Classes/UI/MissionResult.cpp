// Skeleton: to be built.
#include "UI/MissionResult.h"

MissionResult* MissionResult::initLayer() { return nullptr; }
