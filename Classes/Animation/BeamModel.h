#pragma once
// The model of a "beam" entry: how a beam weapon's column of glowing sprites looks.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

struct BeamModel {
    std::string sheetFile;   // a sprite sheet image; empty when the light is an image file
    std::string light;       // the frame (or image) of one beam sprite
    float density = 0;       // spacing of the sprites along the beam
    eng::BlendFunc blend;
    eng::Color3B color{0, 0, 0};
    float lifetime = 0;      // seconds ("ttl")
    float timeStep = 0;      // seconds each further sprite's fade takes longer ("time_diff")
};
