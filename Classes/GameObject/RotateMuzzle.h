#pragma once
// A turning muzzle record (kind 1); nothing creates one.

#include <string>

#include "GameObject/Muzzle.h"

class RotateMuzzle : public Muzzle {
public:
    RotateMuzzle() { kind = 1; }

    int extra = 0;
    std::string name;
};
