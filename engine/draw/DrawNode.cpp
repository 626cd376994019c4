/*
 * Turns polygons, segments and dots into triangles with byte colours and appends them to one
 * growing vertex list. The shape methods reduce their geometry to addTriangle() calls, with round
 * parts going through addFan(), so later shapes lie after earlier ones in the list. Stored
 * vertices stay in node space: draw() transforms and tints a copy, so moving or fading the node
 * does not require its shapes to be added again.
 */
#include "engine/draw/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace {

// Clamping first keeps values outside 0..1 from wrapping in the byte; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
Color4B toBytes(Color4F c) { return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)); }
Vec2 perpendicular(Vec2 v) { return Vec2(-v.y, v.x); }

} // namespace

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4B color) {
    for (Vec2 p : {a, b, c}) {
        Vertex v;
        v.pos = p;
        v.color = color;
        vertices_.push_back(v);
    }
}

void DrawNode::addFan(Vec2 center, float radius, float from, float span, int segments, Color4B color) {
    for (int i = 0; i < segments; ++i) {
        // Both angles come from the index rather than a running sum, so neighbouring triangles
        // compute the same shared rim point.
        float a0 = from + span * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = from + span * static_cast<float>(i + 1) / static_cast<float>(segments);
        addTriangle(center, center + Vec2(std::cos(a0), std::sin(a0)) * radius,
                    center + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

void DrawNode::drawPolygon(const Vec2* points, size_t count, Color4F fill, float borderWidth, Color4F borderColor) {
    if (!points || count < 3) {
        log("DrawNode: a polygon needs at least 3 points, got %zu", points ? count : size_t(0));
        return;
    }
    const Color4B fillColor = toBytes(fill);
    // Four points give the triangles 0-1-2 and 0-2-3.
    for (size_t i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], fillColor);
    if (borderWidth <= 0) return;

    // Outward normals whatever the winding: counter-clockwise outlines turn left.
    float area2 = 0;
    for (size_t i = 0; i < count; ++i) {
        Vec2 p = points[i], q = points[(i + 1) % count];
        area2 += p.x * q.y - q.x * p.y;
    }
    // perpendicular() turns left, which is inward on a counter-clockwise outline: a bottom edge
    // running (1,0) gives (0,1), and -1 flips it to (0,-1).
    const float outward = area2 >= 0 ? -1.0f : 1.0f;
    std::vector<Vec2> normals(count);
    for (size_t i = 0; i < count; ++i)
        normals[i] = perpendicular((points[(i + 1) % count] - points[i]).normalized()) * outward;

    // Mitre at each corner, capped so a sharp corner does not spike far out.
    const float half = borderWidth * 0.5f;
    std::vector<Vec2> outer(count), inner(count);
    for (size_t i = 0; i < count; ++i) {
        Vec2 before = normals[(i + count - 1) % count], after = normals[i];
        Vec2 mitre = (before + after).normalized();
        // Opposite normals cancel where the outline doubles back, leaving no mitre direction.
        if (mitre.lengthSquared() == 0) mitre = after;
        // Dividing by the cosine keeps the border's full width along both edges: at a square
        // corner with half = 1 the offset is 1 / 0.707 = 1.414. The floor of 0.25 limits it to 4
        // times half.
        float cosine = std::max(mitre.dot(after), 0.25f);
        Vec2 offset = mitre * (half / cosine);
        outer[i] = points[i] + offset;
        inner[i] = points[i] - offset;
    }
    const Color4B edge = toBytes(borderColor);
    for (size_t i = 0; i < count; ++i) {
        size_t j = (i + 1) % count;
        addTriangle(inner[i], outer[i], outer[j], edge);
        addTriangle(inner[i], outer[j], inner[j], edge);
    }
}

void DrawNode::drawSegment(Vec2 a, Vec2 b, float radius, Color4F color) {
    if (radius <= 0) return;
    const Color4B c = toBytes(color);
    Vec2 dir = (b - a).normalized();
    if (dir.lengthSquared() == 0) {
        drawDot(a, radius, color);
        return;
    }
    Vec2 side = perpendicular(dir) * radius;
    addTriangle(a + side, a - side, b - side, c);
    addTriangle(a + side, b - side, b + side, c);
    // For a segment running along +x, side points up at 90 degrees, so a's fan sweeps 90 to 270
    // and b's 270 to 450.
    const float angle = std::atan2(side.y, side.x);
    addFan(a, radius, angle, kPi, kCircleSegments / 2, c);            // the half facing away from b
    addFan(b, radius, angle + kPi, kPi, kCircleSegments / 2, c);
}

void DrawNode::drawDot(Vec2 center, float radius, Color4F color) {
    if (radius <= 0) return;
    addFan(center, radius, 0, 2 * kPi, kCircleSegments, toBytes(color));
}

void DrawNode::clear() { vertices_.clear(); }

void DrawNode::draw(VisitContext& ctx) {
    if (!ctx.renderer || vertices_.empty()) return;
    std::vector<Vertex> world(vertices_);
    const Color3B tint = displayedColor_;
    const unsigned fade = displayedOpacity_;
    for (Vertex& v : world) {
        v.pos = ctx.world.apply(v.pos);
        // The products are computed wider than a byte before dividing: 200 tinted by 128 gives
        // 25600 / 255 = 100, and a tint of 255 leaves a channel unchanged.
        v.color = Color4B(static_cast<uint8_t>(v.color.r * tint.r / 255), static_cast<uint8_t>(v.color.g * tint.g / 255),
                          static_cast<uint8_t>(v.color.b * tint.b / 255), static_cast<uint8_t>(v.color.a * fade / 255));
    }
    ctx.renderer->drawTriangles(world.data(), world.size(), nullptr, blend_,
                                program() ? program() : ShaderProgram::colorOnly());
}

} // namespace eng
