/*
 * Records where a node has been and draws the trail as a band that fades with age. update() ages
 * the stored points, drops the faded ones and lays a new one when the node has moved far enough;
 * draw() rebuilds the triangles from those points on each call. Updates are scheduled in onEnter()
 * and stopped in onExit(), so the points do not age after the node has left.
 */
#include "engine/particles/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

MotionStreak::MotionStreak(float fadeTime, float minSegment, float strokeWidth, Color3B color, Texture* texture)
    : fade_(std::max(0.0f, fadeTime)),
      minSegment_(std::max(0.0f, minSegment)),
      stroke_(std::max(0.0f, strokeWidth)),
      texture_(texture) {
    setColor(color);
}

MotionStreak::~MotionStreak() = default;

MotionStreak* MotionStreak::create(float fadeTime, float minSegment, float strokeWidth, Color3B color,
                                   const std::string& texturePath) {
    Texture* t = texturePath.empty() ? nullptr : TextureCache::instance().addImage(texturePath);
    return createWithTexture(fadeTime, minSegment, strokeWidth, color, t);
}

MotionStreak* MotionStreak::createWithTexture(float fadeTime, float minSegment, float strokeWidth, Color3B color,
                                              Texture* texture) {
    MotionStreak* s = new MotionStreak(fadeTime, minSegment, strokeWidth, color, texture);
    s->autorelease();
    return s;
}

float MotionStreak::alphaOf(const Point& p) const {
    // With no fade time the result is 0, which also avoids dividing by zero. For a fade of 0.5 s,
    // a point aged 0.125 s gives 0.75.
    if (fade_ <= 0) return 0;
    return std::clamp(1.0f - p.age / fade_, 0.0f, 1.0f);
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) p.age += dt;
    // Oldest first, so the faded ones are a run at the front.
    auto faded = std::find_if(points_.begin(), points_.end(),
                              [this](const Point& p) { return p.age + kTimeEpsilon < fade_; });
    points_.erase(points_.begin(), faded);
    Vec2 head = position();
    // Testing for empty first keeps back() valid. A point is laid whenever none is left, so the
    // list holds at least one after each update.
    if (points_.empty() || head.distance(points_.back().pos) >= minSegment_) points_.push_back(Point{head, 0});
}

void MotionStreak::draw(VisitContext& ctx) {
    if (!ctx.renderer || points_.empty()) return;
    // The ribbon ends at the streak itself even between laid points.
    std::vector<Point> line(points_);
    if (position() != line.back().pos) line.push_back(Point{position(), 0});
    const size_t n = line.size();
    if (n < 2) return;

    // Undoing the node's own transform leaves the parent's world transform, which fits the space
    // the points are stored in.
    const Affine toWorld = ctx.world * parentToNodeTransform();
    const Color3B tint = displayedColor();
    const float opacity = displayedOpacity();
    const float half = stroke_ * 0.5f;
    std::vector<Vertex> left(n), right(n);
    Vec2 normal(0, 0);
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, one-sided at both ends, which
        // smooths the corners. For dir (10, 0) and half 4 the normal is (0, 4).
        Vec2 dir = line[std::min(i + 1, n - 1)].pos - line[i == 0 ? 0 : i - 1].pos;
        if (dir.lengthSquared() > 0) normal = Vec2(-dir.y, dir.x).normalized() * half;   // else keep the last
        Color4B c(tint.r, tint.g, tint.b, static_cast<uint8_t>(std::lround(alphaOf(line[i]) * opacity)));
        float u = static_cast<float>(i) / static_cast<float>(n - 1);
        left[i] = Vertex{toWorld.apply(line[i].pos + normal), c, u, 0};
        right[i] = Vertex{toWorld.apply(line[i].pos - normal), c, u, 1};
    }
    vertices_.clear();
    for (size_t i = 0; i + 1 < n; ++i) {
        // Two triangles per segment share the edge from right[i] to left[i + 1], so 4 points give
        // 3 segments and 18 vertices.
        vertices_.insert(vertices_.end(), {left[i], right[i], left[i + 1], right[i], right[i + 1], left[i + 1]});
    }
    ctx.renderer->drawTriangles(vertices_.data(), vertices_.size(), texture_.get(), blend_, program());
}

} // namespace eng
