#pragma once
// Shapes made of coloured triangles, kept in node space until cleared: polygons with a
// fill and a border, thick segments with round ends, and dots. All of it goes out in one
// draw call. A transparent fill still covers its area, so a polygon with a (0,0,0,0)
// fill shows only its border yet counts whole as a stencil shape.

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // A convex (or star-shaped from its first point) polygon in either winding. The
    // border is borderWidth thick, centred on the outline, mitred at the corners; 0
    // draws none. Fewer than 3 points draws nothing (logged).
    void drawPolygon(const Vec2* points, size_t count, Color4F fill, float borderWidth, Color4F borderColor);
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth, Color4F borderColor) {
        drawPolygon(points.data(), points.size(), fill, borderWidth, borderColor);
    }
    // A line radius wide on each side of a..b, with half-disc ends.
    void drawSegment(Vec2 a, Vec2 b, float radius, Color4F color);
    void drawDot(Vec2 center, float radius, Color4F color);
    void clear();

    // Everything drawn so far, three vertices a triangle, in node space and before the
    // displayed colour and opacity are applied.
    const std::vector<Vertex>& triangles() const { return vertices_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(VisitContext& ctx) override;

    // Segments on a full circle of round dots and caps.
    static constexpr int kCircleSegments = 24;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color);
    void addFan(Vec2 center, float radius, float fromRadians, float spanRadians, int segments, Color4B color);

    std::vector<Vertex> vertices_;
    BlendFunc blend_;
};

} // namespace eng
