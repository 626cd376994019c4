// Skeleton: to be built.
#pragma once
// The window after the tutorial battle: a tap takes the player to the station.

#include "engine/scene/Layer.h"

class BattleTutorialOver : public eng::Layer {
public:
    static BattleTutorialOver* create();   // autoreleased; null on failure
};
