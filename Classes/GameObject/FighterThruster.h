#pragma once
// One thruster flame of a fighter: where it sits in the fighter's space and the
// animation that draws it on the map's thruster layer, kept by id so that a flame the
// player already stopped is simply not found.

#include "engine/base/Geometry.h"

struct FighterThruster {
    eng::Vec2 offset;        // in the fighter's space
    int animationId = -1;    // -1 when the play failed
};
