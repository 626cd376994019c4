#pragma once
// What a particle emitter does: how often it emits, and how each particle starts,
// moves, changes and ends. Read from a particle file (ParticleFile.h) or filled in code.
//
// Conventions: headings in degrees, 0 pointing up, growing clockwise; spins in degrees
// clockwise; sizes are diameters in points; colours are 0..1 floats; every "Var" is a
// plus-or-minus spread around its value.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Where particles live once emitted.
enum class ParticlePositionType {
    Free,       // in the world: a moving emitter leaves them behind
    Relative,   // in the emitter's parent: they follow the parent, not the emitter
    Grouped,    // in the emitter: they move, turn and scale with it
};

struct ParticleConfig {
    static constexpr float kForever = -1;

    unsigned capacity = 0;           // most particles alive at once
    float duration = kForever;       // seconds of emission
    float rate = 0;                  // particles per second
    float life = 1, lifeVar = 0;     // seconds
    float speed = 0, speedVar = 0;   // points per second
    float heading = 0, headingVar = 0;
    Vec2 gravity;                    // points per second squared
    // Along the line from the emission point (outward positive) and across it (clockwise positive).
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;        // endSize < 0: keep the start size
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    Vec2 spawnArea;                  // half-extents of the box particles start in
    std::string texture;             // image path; empty draws plain colour
    BlendFunc blend;
    ParticlePositionType position = ParticlePositionType::Free;
};

} // namespace eng
