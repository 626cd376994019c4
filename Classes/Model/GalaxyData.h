#pragma once
// One galaxy of "Maps/galaxy": a finite galaxy of numbered stages, or an endless galaxy
// (a black hole, numbered from 100) with an entry cost in energy and the fragments it
// can drop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// A fragment an endless galaxy may drop, and its chance.
struct FragDropConfig {
    int tatterId = 0;
    int probability = 0;
};

struct EndlessConfig {
    int16_t cost = 0;                      // energy spent to enter
    std::vector<FragDropConfig> drops;
    int getDropCount() const { return static_cast<int>(drops.size()); }
};

class GalaxyData {
public:
    static constexpr int kFirstEndlessNumber = 100;

    GalaxyData(int number, std::string name) : number(number), name(std::move(name)) {}

    int number = 0;
    std::string name;                      // the language key the screens show it by
    int link = 0;                          // -1 on endless galaxies
    int16_t stages = 0;                    // 0 on endless galaxies
    eng::Vec2 position;                    // on the galaxy map
    std::optional<std::string> articleFile;      // finite galaxies only
    std::optional<std::string> articleIconDir;   // finite galaxies only
    std::optional<EndlessConfig> endless;        // endless galaxies only

    bool isEndless() const { return isEndlessMode(number); }
    static bool isEndlessMode(int number) { return number >= kFirstEndlessNumber; }

    // The given article file, else "Articles/articles-<number>".
    std::string getArticleFile() const;
    // The given article icon folder, else "img/collections".
    std::string getArticleIconDir() const;
};
