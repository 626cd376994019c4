#pragma once
// Makes, launches, steps and removes every weapon of one battle. Owned by the battle
// world; fighter actions, giant guns and captain skills launch through it. Each launch
// initialises a new weapon, sets its values, registers it (the list and the element
// layer keep it), launches it and returns it; null when it could not be made.

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

class GameObj;
class Weapon;
class WeaponType;

class WeaponFactory {
public:
    static constexpr size_t kCapacity = 128;

    WeaponFactory();
    ~WeaponFactory();
    WeaponFactory(const WeaponFactory&) = delete;
    WeaponFactory& operator=(const WeaponFactory&) = delete;

    Weapon* allocWeapon();
    void registerWeapon(Weapon* weapon);

    // Towards a unit (attack, heal and gather actions; orbits other than p2p).
    Weapon* launchWeapon(WeaponType* type, GameObj* shooter, GameObj* target, const eng::Vec2& start,
                         float* angle, float power, int splash, int range);
    // Along a line (attack and heal actions; p2p weapons).
    Weapon* launchWeapon(WeaponType* type, GameObj* shooter, const eng::Vec2& end, const eng::Vec2& start,
                         float* angle, float power, int splash, int pierce);
    // Along a line by side (giant guns; p2p weapons).
    Weapon* launchWeapon(WeaponType* type, int side, const eng::Vec2& end, const eng::Vec2& start,
                         float* angle, float power, int splash, int pierce);
    // Towards a unit with the level's weapon colour; nothing calls it.
    Weapon* launchWeapon(WeaponType* type, GameObj* shooter, GameObj* target, const eng::Vec2& start,
                         float power);
    // Towards a unit by side (captain skills; giant guns with other orbits).
    Weapon* launchWeapon(WeaponType* type, int side, GameObj* target, const eng::Vec2& start, int power,
                         int splash, float* angle, int range);

    // Steps every weapon in list order; a finished one leaves its parent and the list
    // (the last takes its place and is stepped next).
    void update(float dt);
    void clearBullets();
    void removeAllWeapons();
    const eng::RefArray<Weapon>& getWeapons() const { return weapons_; }

private:
    // A new initialised weapon (its one reference is the caller's), or null with a report.
    Weapon* makeWeapon(WeaponType* type, int weaponLevel, int side, int homeSide);
    static void setLineValues(Weapon* weapon, WeaponType* type, float power, int splash, int pierce);

    eng::RefArray<Weapon> weapons_{kCapacity};
};
