#pragma once
// An extra reward of a battle map, paid when its condition holds: "+Gem:20%:@Kill>=10"
// is a bonus of 20 per cent of the award, named "Gem", for at least ten kills.

#include <string>

#include "Map/MCondition.h"

struct LevelBonus {
    static constexpr unsigned kMaxNameLength = 31;
    static constexpr char kUnitPercent = 'p';
    static constexpr char kUnitValue = 'v';
    // The only award name the judge pays.
    static constexpr const char* kAwardGem = "Gem";

    std::string name;
    char unit = kUnitValue;
    int amount = 0;
    MCondition condition;
};
