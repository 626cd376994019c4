#pragma once
// The parts of a gatherer's tool drawn over its body: the ore meter and the arms. Their
// textures follow the fighter's number and level, in the own ('f') or enemy ('e') look.

#include <string>

#include "engine/base/Geometry.h"

struct GatherMeter {
    eng::Rect meterRect;   // the meter on the gatherer's texture

    // "Fighters/<f|e>_<id>_<level>_1.png"
    static std::string getOutlineTex(bool enemy, int id, int level);
    // "Fighters/<f|e>_<id>_<level>_3.png"
    static std::string getBackgroundTex(bool enemy, int id, int level);
};

struct GatherArm {
    eng::Vec2 anchor;        // texture pixels from the top-left
    eng::Vec2 position;      // texture pixels from the top-left of the outline
    float normalAngle = 0;   // degrees
    float rotateAngle = 0;   // degrees
    float rotateSpeed = 0;
    char side = 0;           // 'l', 'r' (each adds a mirrored twin) or 0

    // "Fighters/<f|e>_<id>_<level>_4.png"
    static std::string getArmTex(bool enemy, int id, int level);
};

// A turning ring of the tool; no file describes one.
struct GatherRotator {
    std::string texture;
    eng::Vec2 a, b;
    unsigned char reserved[16] = {};
};
