// Skeleton: to be built.
#pragma once
// The pause window of a battle.

#include "engine/scene/Layer.h"

class PauseLayer : public eng::Layer {
public:
    static PauseLayer* initLayer();   // autoreleased; null when initialisation fails
};
