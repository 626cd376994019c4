#pragma once
// A picture cut into a 3x3 grid by its cap insets, for boxes and buttons of any size: the
// corners keep their size, the edges stretch along their side and the centre both ways.
// Nine quads in one draw call, tinted by the displayed colour and opacity. The anchor is
// the centre; the content size starts as the picture's size.

#include <array>
#include <string>

#include "engine/base/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteFrame;
class Texture;

class Scale9Sprite : public Node {
public:
    // capInsets: the centre cell in the picture's pixels, y down from its top-left corner,
    // clamped to the picture; Rect() takes the middle third.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());   // placeholder when missing
    // A frame's trim is not restored: the grid covers the frame's rectangle.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());  // null (logged) for null
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());  // null (logged) when missing
    Scale9Sprite();
    ~Scale9Sprite() override;

    // The size it is drawn at. Below the two corners' sum on a side, the corners shrink
    // in proportion and the middle disappears.
    void setPreferredSize(Size s) { setContentSize(s); }
    Size preferredSize() const { return contentSize(); }
    Size originalSize() const { return rect_.size; }
    void setCapInsets(const Rect& insets);
    const Rect& capInsets() const { return insets_; }
    // Shows another picture at the same size; the insets are taken again (Rect(): middle third).
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());

    Texture* texture() const { return texture_.get(); }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // Bottom row first, left to right, in world design points.
    std::array<Quad, 9> worldQuads(const Affine& world) const;
    void draw(VisitContext& ctx) override;

private:
    void setPicture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets);

    Retained<Texture> texture_;
    Rect rect_;                // in the texture, as a sprite frame gives it
    bool rotated_ = false;
    Rect insets_;
    BlendFunc blend_;
};

} // namespace eng
