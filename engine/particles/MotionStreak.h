#pragma once
// A fading ribbon behind a moving node (a weapon's tail). Move the streak's position
// each step; it keeps the places it passed, at least minSegment apart, and each fades
// out over fadeTime. The ribbon lives in the streak's parent's space, so the streak's
// own rotation and scale do not bend it. Drawn as one strip of triangles.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture;

class MotionStreak : public Node {
public:
    // An empty texture path draws plain colour; a missing image shows the placeholder.
    static MotionStreak* create(float fadeTime, float minSegment, float strokeWidth, Color3B color,
                                const std::string& texturePath);
    static MotionStreak* createWithTexture(float fadeTime, float minSegment, float strokeWidth, Color3B color,
                                           Texture* texture);
    ~MotionStreak() override;

    struct Point {
        Vec2 pos;           // in the parent's space
        float age = 0;      // seconds since it was laid
    };
    const std::vector<Point>& points() const { return points_; }
    size_t pointCount() const { return points_.size(); }
    // 1 for a fresh point down to 0 when it is fadeTime old.
    float alphaOf(const Point& p) const;

    void reset();           // forgets the ribbon, as when the streak is reused
    float fadeTime() const { return fade_; }
    float minSegment() const { return minSegment_; }
    float strokeWidth() const { return stroke_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }
    Texture* texture() const { return texture_.get(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(VisitContext& ctx) override;

protected:
    MotionStreak(float fadeTime, float minSegment, float strokeWidth, Color3B color, Texture* texture);

private:
    float fade_;
    float minSegment_;
    float stroke_;
    Retained<Texture> texture_;
    BlendFunc blend_;
    std::vector<Point> points_;       // oldest first
    std::vector<Vertex> vertices_;    // reused between frames
};

} // namespace eng
