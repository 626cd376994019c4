/*
 * Turns one rectangle of a texture into a tinted quad. The setters store the texture, the
 * rectangle and its place in the content box; worldQuad works the corners out afresh from that
 * state at each call, and draw hands them to the renderer. setTextureRect overwrites the offset
 * and the content size, so a frame's trim has to be applied after it.
 */
#include "engine/sprite/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::instance().addImage(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::instance().addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    // Assigned directly, because setTexture would first select the whole texture.
    s->texture_ = texture;
    s->setTextureRect(rect, rotated);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given");
        return nullptr;
    }
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::instance().get(name);
    if (!frame) {
        log("Sprite: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2(), texture->contentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // One side above zero is enough for untrimmedSize to count; otherwise the content is the
    // rectangle itself.
    Size content = (untrimmedSize.width > 0 || untrimmedSize.height > 0) ? untrimmedSize : rect.size;
    // Centres the rectangle: 40x30 inside 50x50 gives an offset of (5, 10).
    frameOffset_ = Vec2((content.width - rect.size.width) * 0.5f, (content.height - rect.size.height) * 0.5f);
    setContentSize(content);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: setSpriteFrame with no frame; the sprite keeps what it shows");
        return;
    }
    Retained<SpriteFrame> keep(frame);   // it may be the only holder of its texture
    texture_ = frame->texture();
    setTextureRect(frame->rect(), frame->isRotated(), frame->originalSize());
    // The frame's offset runs from centre to centre, so it is added to the centred position just
    // set: (5, 10) plus a trim of (3, -2) gives (8, 8).
    frameOffset_ += frame->offset();
}

SpriteFrame* Sprite::displayFrame() const {
    // Undoes the centring of setTextureRect, so that the new frame carries the centre-to-centre
    // offset again: (8, 8) less (5, 10) is (3, -2).
    Vec2 centred((size_.width - rect_.size.width) * 0.5f, (size_.height - rect_.size.height) * 0.5f);
    return SpriteFrame::create(texture_.get(), rect_, rotated_, frameOffset_ - centred, size_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Offset and original size are not compared, so frames that differ only in their trim count as
    // the same.
    return frame && frame->texture() == texture_.get() && frame->rect() == rect_ && frame->isRotated() == rotated_;
}

void Sprite::setFlipX(bool on) { flipX_ = on; }

void Sprite::setFlipY(bool on) { flipY_ = on; }

Quad Sprite::worldQuad(const Affine& world) const {
    float x0 = frameOffset_.x, x1 = x0 + rect_.size.width;
    float y0 = frameOffset_.y, y1 = y0 + rect_.size.height;
    // A flip mirrors the picture inside the content box, trim offset included.
    if (flipX_) {
        // Measured from the opposite side: in a box 50 wide, 8..48 becomes 2..42. The temporary is
        // needed because x0 is still read for the new x1.
        float nx0 = size_.width - x1;
        x1 = size_.width - x0;
        x0 = nx0;
    }
    if (flipY_) {
        float ny0 = size_.height - y1;
        y1 = size_.height - y0;
        y0 = ny0;
    }

    // Texture coordinates of the upright corners; v grows downwards like the rect.
    struct UV { float u, v; } bl{}, br{}, tl{}, tr{};
    // Without a texture the coordinates stay zero and nothing is divided by its size.
    if (texture_) {
        const float tw = static_cast<float>(texture_->pixelWidth());
        const float th = static_cast<float>(texture_->pixelHeight());
        const float left = rect_.origin.x / tw, top = rect_.origin.y / th;
        if (!rotated_) {
            const float right = (rect_.origin.x + rect_.size.width) / tw;
            const float bottom = (rect_.origin.y + rect_.size.height) / th;
            bl = {left, bottom}; br = {right, bottom}; tl = {left, top}; tr = {right, top};
        } else {
            // Turned clockwise in the atlas: the upright top row is the stored right column.
            const float right = (rect_.origin.x + rect_.size.height) / tw;
            // The sides trade places here: an upright 40x30 picture stored at (100, 50) covers x
            // 100 to 130 and y 50 to 90.
            const float bottom = (rect_.origin.y + rect_.size.width) / th;
            tl = {right, top}; tr = {right, bottom}; br = {left, bottom}; bl = {left, top};
        }
    }
    // Moving the box does not mirror the picture; exchanging the coordinates does. It comes after
    // the rotation is resolved, so a flip acts on the upright picture.
    if (flipX_) { std::swap(bl, br); std::swap(tl, tr); }
    if (flipY_) { std::swap(bl, tl); std::swap(br, tr); }

    const Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    auto vertex = [&](float x, float y, UV uv) {
        Vertex v;
        v.pos = world.apply(Vec2(x, y));
        v.color = color;
        v.u = uv.u;
        v.v = uv.v;
        return v;
    };
    Quad q;
    q.bl = vertex(x0, y0, bl);
    q.br = vertex(x1, y0, br);
    q.tl = vertex(x0, y1, tl);
    q.tr = vertex(x1, y1, tr);
    return q;
}

void Sprite::draw(VisitContext& ctx) {
    if (!ctx.renderer || !texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Quad q = worldQuad(ctx.world);
    ctx.renderer->drawQuads(&q, 1, texture_.get(), blend_, program());
}

} // namespace eng
