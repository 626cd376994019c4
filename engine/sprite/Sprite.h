#pragma once
// A node that shows a texture rectangle, tinted by its displayed colour and opacity.
// Its content size is the untrimmed size of what it shows; the anchor is the centre.

#include <string>

#include "engine/base/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    Sprite();
    static Sprite* create();                                         // no texture yet
    static Sprite* create(const std::string& file);                  // placeholder when missing
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);              // null: an empty sprite
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);        // null (and a log line) for null
    static Sprite* createWithSpriteFrameName(const std::string& name);  // null (and a log line) when missing
    ~Sprite() override;

    void setTexture(Texture* texture);           // shows the whole texture; null empties the sprite
    Texture* texture() const { return texture_.get(); }
    // rect in texture pixels, y down, upright size (see SpriteFrame); the content size
    // becomes untrimmedSize when given, with the rect centred in it.
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = Size());
    const Rect& textureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    SpriteFrame* displayFrame() const;           // a new frame describing what is shown
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool on);
    void setFlipY(bool on);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // The quad in world design points with the displayed colour, as draw() submits it.
    Quad worldQuad(const Affine& world) const;
    void draw(VisitContext& ctx) override;

protected:
    Retained<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;          // where the trimmed rect's bottom-left sits inside the content size
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
};

} // namespace eng
