#pragma once
// The model of a "streak" entry: a weapon's motion-streak tail.

#include <string>

#include "engine/base/Geometry.h"

struct StreakModel {
    float fade = 0;          // seconds
    float minSegment = 0;
    float stroke = 0;
    eng::Color3B color{0, 0, 0};
    std::string texture;
};
