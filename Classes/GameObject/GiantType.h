#pragma once
// A giant as its file "Units/<name>" describes it: sprite parts in a tree, guns carried
// by parts, and the damageable hit points that share its hp. The loader checks every
// index, so a held GiantType refers only to textures and parts it has.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct GiantPart {
    int texture = 0;        // 1-based into the textures; 0 = an empty node
    int mirror = 0;         // 0 none, 1 and 2 vertical flip, 3 and 4 horizontal flip
    eng::Vec2 anchor;
    float scaleX = 0;       // applied when not 1
    float scaleY = 0;
    eng::Vec2 position;     // within the parent
    float rotation = 0;     // degrees
    int zOrder = 0;
    int parent = 0;         // 1-based part number; 0 = the giant itself
};

struct GiantGun {
    std::string weapon;     // a WeaponType name
    int part = 0;           // 1-based part number that carries the gun
    eng::Vec2 muzzle;       // offset in the part; its y is also the dead zone radius
    int attack = 0;         // one burst, divided among its shots
    int range = 0;
    int burst = 0;          // shots per burst
    int shotInterval = 0;   // milliseconds between shots
    int reload = 0;         // milliseconds between bursts
    int splashRadius = 0;
    int pierceCount = 0;
    float turnSpeed = 0;    // degrees per second
    bool flag1 = false;     // read, unused by the battle
    bool flag2 = false;
};

struct GiantType {
    std::vector<std::string> textures;
    std::vector<GiantPart> parts;
    std::vector<GiantGun> guns;
    std::vector<eng::Vec2> points;   // hit points in the giant's node space
    int hp = 0;
    eng::Vec2 hpSlot;                // hp bar offset
    int dropGem = 0;
    int dropOre = 0;
    int dropDiamon = 0;

    unsigned pointCount() const { return static_cast<unsigned>(points.size()); }
    void purge();
};
