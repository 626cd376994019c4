/*
 * Fills a node's content box with colour as two triangles. draw() asks worldTriangles for six
 * world-space vertices, which asks the virtual cornerColors for the four corner colours; the
 * gradient overrides that last step and shares the rest. Both work from the displayed colour and
 * opacity, so a parent's cascaded tint and fade show in the fill.
 */
#include "engine/scene/ColorLayer.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

ColorLayer::ColorLayer() {
    setColor(Color3B(0, 0, 0));
    setOpacity(0);
}

ColorLayer* ColorLayer::create() { return makeAutoreleased<ColorLayer>(); }

ColorLayer* ColorLayer::create(Color4B color) {
    ColorLayer* l = create();
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    return l;
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    ColorLayer* l = create(color);
    l->setContentSize(Size(width, height));
    return l;
}

void ColorLayer::cornerColors(Color4B out[4]) const {
    const Color4B c(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    for (int i = 0; i < 4; ++i) out[i] = c;
}

void ColorLayer::worldTriangles(const Affine& world, Vertex out[6]) const {
    Color4B colors[4];
    cornerColors(colors);
    const Vec2 corners[4] = {{0, 0}, {size_.width, 0}, {0, size_.height}, {size_.width, size_.height}};
    // Indices into corners: the triangles share the diagonal from bottom-right to top-left, and
    // both wind counter-clockwise in the node's own space.
    const int order[6] = {0, 1, 2, 1, 3, 2};
    for (int i = 0; i < 6; ++i) {
        out[i] = Vertex();
        out[i].pos = world.apply(corners[order[i]]);
        out[i].color = colors[order[i]];
    }
}

void ColorLayer::draw(VisitContext& ctx) {
    if (!ctx.renderer || size_.width <= 0 || size_.height <= 0) return;
    Vertex v[6];
    worldTriangles(ctx.world, v);
    ctx.renderer->drawTriangles(v, 6, nullptr, blend_, program() ? program() : ShaderProgram::colorOnly());
}

GradientLayer* GradientLayer::create(Color4B start, Color4B end) { return create(start, end, Vec2(0, -1)); }

GradientLayer* GradientLayer::create(Color4B start, Color4B end, Vec2 direction) {
    auto* l = makeAutoreleased<GradientLayer>();
    // The base constructor left the node black with opacity 0, which would blank the gradient; a
    // neutral tint and full opacity let the start and end colours through unchanged.
    l->setColor(Color3B());
    l->setOpacity(255);
    l->start_ = Color3B(start.r, start.g, start.b);
    l->end_ = Color3B(end.r, end.g, end.b);
    l->startOpacity_ = start.a;
    l->endOpacity_ = end.a;
    l->direction_ = direction;
    return l;
}

void GradientLayer::cornerColors(Color4B out[4]) const {
    // A zero vector would make reach 0 and the division below meaningless.
    Vec2 dir = direction_.lengthSquared() > 0 ? direction_.normalized() : Vec2(0, -1);
    // Corners as (-1..1) offsets from the centre; t runs 0 at the corner farthest against
    // the direction to 1 at the one farthest along it.
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const float reach = std::fabs(dir.x) + std::fabs(dir.y);
    const Color3B tint = displayedColor_;
    const float fade = displayedOpacity_ / 255.0f;
    auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
    for (int i = 0; i < 4; ++i) {
        // For (0, -1) reach is 1: the top corners give dot -1 and t 0, the bottom ones dot 1 and t
        // 1. For a (1, 1) diagonal the top-left corner gives dot 0, so t 0.5.
        const float t = (corners[i].dot(dir) / reach + 1) * 0.5f;
        auto channel = [&](uint8_t a, uint8_t b, uint8_t k) {
            // Halfway from 0 to 255 under a tint of 128: 127.5 * 128 / 255 = 64.
            return static_cast<uint8_t>(std::lround(mix(a, b, t) * k / 255.0f));
        };
        out[i] = Color4B(channel(start_.r, end_.r, tint.r), channel(start_.g, end_.g, tint.g),
                         channel(start_.b, end_.b, tint.b),
                         static_cast<uint8_t>(std::lround(mix(startOpacity_, endOpacity_, t) * fade)));
    }
}

} // namespace eng
