#pragma once
// A muzzle with its sprite; nothing creates one.

#include "engine/base/Object.h"
#include "engine/sprite/Sprite.h"

class Muzzle;

class FighterMuzzle {
public:
    FighterMuzzle() = default;

    Muzzle* muzzle = nullptr;
    int value = 0;
    eng::Retained<eng::Sprite> sprite;
};
