#pragma once
// Layers filled with colour: a solid one, and a gradient between two colours along a
// direction. The node colour and opacity are the fill, so tints and fades act on it.

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    ColorLayer();                                           // transparent black, window-sized
    static ColorLayer* create();
    static ColorLayer* create(Color4B color);               // the size of the window
    static ColorLayer* create(Color4B color, float width, float height);

    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // Two triangles over the content box, in world design points.
    void worldTriangles(const Affine& world, Vertex out[6]) const;
    void draw(VisitContext& ctx) override;

protected:
    // The colour of each corner: bottom-left, bottom-right, top-left, top-right.
    virtual void cornerColors(Color4B out[4]) const;

    BlendFunc blend_;
};

// The start colour sits where the direction vector comes from, the end colour where it
// points: (0, -1), the default, runs from the top edge down to the bottom edge. A
// diagonal reaches the far corners. Both colours are tinted by the displayed colour
// and their opacities scaled by the displayed opacity.
class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create(Color4B start, Color4B end);
    static GradientLayer* create(Color4B start, Color4B end, Vec2 direction);

    void setStartColor(Color3B c) { start_ = c; }
    Color3B startColor() const { return start_; }
    void setEndColor(Color3B c) { end_ = c; }
    Color3B endColor() const { return end_; }
    void setStartOpacity(uint8_t o) { startOpacity_ = o; }
    uint8_t startOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t o) { endOpacity_ = o; }
    uint8_t endOpacity() const { return endOpacity_; }
    void setVector(Vec2 direction) { direction_ = direction; }   // a zero vector keeps the default
    Vec2 vector() const { return direction_; }

protected:
    void cornerColors(Color4B out[4]) const override;

private:
    Color3B start_, end_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    Vec2 direction_{0, -1};
};

} // namespace eng
