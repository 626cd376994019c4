#pragma once
// The small plain records a battle map is made of (see GameMap).

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

// One fighter type the map's enemy uses, at the level the map gives it.
struct MapFighter {
    std::string type;
    int level = 1;
};

// One enemy guard: its fighter type id and its grid cell (x the column, y the row).
struct GuardianPoint {
    int fighterTypeId = 0;
    eng::Vec2 position;
};

// The grid cell where a mineral deposit stands.
struct SMineralGroup {
    float column = 0;
    float row = 0;
};

// An article that a killed enemy may drop, and the chance in per cent.
struct ArticleDropConfig {
    int articleId = 0;
    uint16_t dropPercent = 0;
};

// What the gem planet of an endless map drops when it quakes; chances in per cent.
struct QuakeDropConfig {
    int diamondAmount = 0;
    int diamondChance = 0;
    int gemAmount = 0;
    int gemChance = 0;
    int fragmentValue = 0;
    int fragmentChance = 0;
};

// The enemy wave AI's numbers, in the order the map file gives them.
struct SAIArgument {
    int firstWaveTime = 0;   // ms
    int bossTime = 0;        // ms; 0 or less: no boss
    int waveInterval = 0;    // ms
    int reserved = 0;
    int waveSizeLimit = 0;
    int attackerCap = 0;
    int strength = 0;

    static constexpr int kCount = 7;
    int& at(int i) {
        int* values[kCount] = {&firstWaveTime, &bossTime, &waveInterval, &reserved,
                               &waveSizeLimit, &attackerCap, &strength};
        return *values[i];
    }
};
