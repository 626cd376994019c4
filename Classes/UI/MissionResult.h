// Skeleton: to be built.
#pragma once
// The result window at the end of a battle.

#include "engine/scene/Layer.h"

class MissionResult : public eng::Layer {
public:
    static MissionResult* initLayer();   // autoreleased; null when initialisation fails
};
