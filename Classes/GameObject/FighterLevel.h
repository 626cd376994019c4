#pragma once
// The values of one level of a fighter class: what the battle unit, the build bar and
// the hangar read. Filled once by the fighter file reader; nothing writes it later.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameObject/GatherParts.h"
#include "engine/base/Geometry.h"

class WeaponType;

struct FighterLevel {
    explicit FighterLevel(uint8_t number) : level(number) {}
    FighterLevel(const FighterLevel&) = delete;
    FighterLevel& operator=(const FighterLevel&) = delete;

    uint8_t level;
    int maxHp = 0;
    float speed = 0;
    int defence = 0;
    int attack = 0;
    int attackInterval = 0;         // milliseconds
    int attackRange = 0;
    uint16_t actionRepeat = 1;      // shots in one burst
    int actionInterval = 0;         // milliseconds between the shots of a burst
    bool actionInterruptable = false;
    int healSpeed = 0;
    int healInterval = 0;           // milliseconds
    int gatherSpeed = 0;
    int capacity = 0;
    int buildTime = 0;              // milliseconds
    int buildCd = 0;
    int buildCost = 0;              // battle money
    int upgCost = 0;                // gems
    bool healAll = false;
    int range = 0;                  // gathering or healing range
    int maxTarget = 0;
    int armor[2] = {0, 0};          // guardians
    int chains = 0;                 // units a chain weapon reaches
    uint16_t pierceCount = 0;
    uint16_t pierceRange = 0;       // per cent of the attack range
    int splashRadius = 0;
    int dropGem = 0;
    int dropOre = 0;
    eng::Color3B weaponColor{0, 0, 0};
    std::string explodeAnimation;
    std::optional<std::string> bodyAnimation;   // a level drawn by an animation has no icon
    std::string weaponName;
    uint16_t weaponLevel = 1;       // picks the built-in weapon texture; 0 when a colour is given
    std::optional<std::vector<float>> thrusters;   // triples (x, y, angle)
    std::optional<std::vector<float>> muzzles;     // triples (x, y, angle)
    std::unique_ptr<GatherMeter> gatherMeter;
    std::vector<GatherArm> gatherArms;
    std::vector<std::string> gatherRings;          // no file fills these two
    std::vector<GatherRotator> gatherRotators;
    std::optional<float> guardianConf;             // a guardian's idle turn rate, degrees per second

    // The weapon type of weaponName from the fighter registry, or null.
    WeaponType* getWeapon() const;
    // Triples in the list (0 without one); a length that is not a multiple of 3 asserts.
    unsigned getMuzzleNum() const;
    unsigned getThrusterNum() const;
};
