#pragma once
// Value types shared by the renderer and the nodes that draw.

#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {

enum class BlendFactor {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstAlpha, OneMinusDstAlpha, DstColor, OneMinusDstColor,
};

// Textures hold straight (not premultiplied) alpha, so the usual blend is
// (source alpha, one minus source alpha).
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr BlendFunc() = default;
    constexpr BlendFunc(BlendFactor s, BlendFactor d) : src(s), dst(d) {}
    static constexpr BlendFunc normal() { return {}; }
    static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
    static constexpr BlendFunc copy() { return {BlendFactor::One, BlendFactor::Zero}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

// One vertex as the renderer takes it: world position in design points, colour, texture coords.
struct Vertex {
    Vec2 pos;
    Color4B color;
    float u = 0, v = 0;
};

// A textured quad: bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

enum class StencilFunc { Never, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Always };
enum class StencilOp { Keep, Zero, Replace, Increment, IncrementWrap, Decrement, DecrementWrap, Invert };

// The whole stencil state, so a node can save it, set its own and restore it.
struct StencilState {
    bool enabled = false;
    unsigned writeMask = ~0u;
    StencilFunc func = StencilFunc::Always;
    int ref = 0;
    unsigned valueMask = ~0u;
    StencilOp fail = StencilOp::Keep, depthFail = StencilOp::Keep, pass = StencilOp::Keep;
    int clearValue = 0;
};

// Counters of one frame.
struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned triangles = 0;
};

} // namespace eng
