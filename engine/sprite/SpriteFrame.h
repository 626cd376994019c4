#pragma once
// A rectangle of a texture that a sprite can show, with the trim data of an atlas.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Texture;

class SpriteFrame : public Object {
public:
    // rect: in texture pixels (y down from the top of the image), its size always the
    // upright size of the picture; rotated: stored turned 90 degrees clockwise in the
    // atlas, so it covers rect.height x rect.width pixels there; offset: the centre of
    // the trimmed picture from the centre of the untrimmed one (y up); originalSize: the
    // untrimmed size (the rect's size when empty). Retains the texture. Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated = false,
                               Vec2 offset = Vec2(), Size originalSize = Size());
    ~SpriteFrame() override;

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 offset() const { return offset_; }
    Size originalSize() const { return originalSize_; }

private:
    SpriteFrame() = default;
    Retained<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace eng
