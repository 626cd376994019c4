#pragma once
// One crystal deposit of a battle map: its number and its position, as the map file
// gives them, and two counters that start at 1 and that nothing changes.

#include <string>

#include "engine/base/Geometry.h"

class CrystalConf {
public:
    CrystalConf();

    int number = 0;
    eng::Vec2 position;
    int spare1 = 1;
    int spare2 = 1;

    // "img/icons/ore_<n>.png".
    static std::string getTexture(int n);
};
