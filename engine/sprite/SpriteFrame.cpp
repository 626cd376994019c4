/*
 * Builds autoreleased frames that pair a texture with the rectangle to show; an original size with
 * no side above zero is replaced by the rectangle's size.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = (originalSize.width > 0 || originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() = default;

} // namespace eng
