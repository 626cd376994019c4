#pragma once
// The model of a frame animation entry ("sprites" and "sprite_frames"): its blend
// function, when it has one, and whether it repeats forever.

#include "engine/render/RenderTypes.h"

struct FrameModel {
    eng::BlendFunc blend;
    bool hasBlend = false;
    bool forever = false;
};
