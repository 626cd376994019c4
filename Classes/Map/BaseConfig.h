#pragma once
// The configuration of one station of a battle map. The map file gives the explode area,
// hit points and defence; the station fills in its gem point (own station) and launch
// rectangle when it is built.

#include "engine/base/Geometry.h"

struct BaseConfig {
    eng::Rect explodeArea;
    int maxHp = 0;
    int defence = 0;
    eng::Vec2 spare1;       // kept for the record layout; nothing uses them
    eng::Vec2 spare2;
    eng::Vec2 gemPoint;
    eng::Rect launchRect;
};
