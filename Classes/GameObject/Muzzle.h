#pragma once
// A muzzle record; nothing creates one (fighters aim by their level's muzzle list).

#include "engine/base/Geometry.h"

class Muzzle {
public:
    Muzzle() = default;
    virtual ~Muzzle() = default;

    unsigned char kind = 0;
    eng::Vec2 point;
    int value = 0;
};
