/*
 * Draws a picture as a 3 by 3 grid whose corners keep their size while the edges and centre
 * stretch to the content size. setPicture stores the texture, its rectangle and the insets, which
 * mark the centre cell in picture pixels with y down. For each draw, worldQuads pairs four source
 * edges with four target edges per axis and builds nine quads from them. Corners shrink when the
 * target is too small to hold them.
 */
#include "engine/sprite/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace eng {

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture* t = TextureCache::instance().addImage(file);
    auto* s = makeAutoreleased<Scale9Sprite>();
    s->setPicture(t, Rect(Vec2(), t->contentSize()), false, capInsets);
    // Starts at the picture's own size, where nothing is stretched.
    s->setContentSize(s->rect_.size);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: no sprite frame given");
        return nullptr;
    }
    auto* s = makeAutoreleased<Scale9Sprite>();
    s->setPicture(frame->texture(), frame->rect(), frame->isRotated(), capInsets);
    s->setContentSize(s->rect_.size);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::instance().get(name);
    if (!frame) {
        log("Scale9Sprite: no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("Scale9Sprite: setSpriteFrame with no frame; the picture stays");
        return;
    }
    // The content size is left alone, so the new picture is stretched to the size the sprite
    // already has.
    setPicture(frame->texture(), frame->rect(), frame->isRotated(), capInsets);
}

void Scale9Sprite::setPicture(Texture* texture, const Rect& rect, bool rotated, const Rect& capInsets) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    // Must come after rect_ is set, because the insets are clamped to its size.
    setCapInsets(capInsets);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const float w = rect_.size.width, h = rect_.size.height;
    if (insets == Rect()) {
        // An all-zero rectangle means equal thirds: a 30 by 60 picture gets a centre cell at (10,
        // 20) of size 10 by 20.
        insets_ = Rect(w / 3, h / 3, w / 3, h / 3);
        return;
    }
    // The far edge is clamped from the near one up, so the centre's size cannot be negative. With
    // w = 30, insets from 20 to 50 become 20 to 30 and the right column is empty.
    float x0 = std::clamp(insets.minX(), 0.0f, w), x1 = std::clamp(insets.maxX(), x0, w);
    float y0 = std::clamp(insets.minY(), 0.0f, h), y1 = std::clamp(insets.maxY(), y0, h);
    insets_ = Rect(x0, y0, x1 - x0, y1 - y0);
}

std::array<Quad, 9> Scale9Sprite::worldQuads(const Affine& world) const {
    const float ow = rect_.size.width, oh = rect_.size.height;
    // Source edges in picture pixels, y down.
    const float srcX[4] = {0, insets_.minX(), insets_.maxX(), ow};
    // Listed from the bottom up to match dstY, so that one row index picks the same edge in both
    // arrays.
    const float srcY[4] = {oh, insets_.maxY(), insets_.minY(), 0};   // bottom row first

    // Target edges in node space, y up.
    auto split = [](float total, float lead, float trail, float out[4]) {
        float mid = total - lead - trail;
        if (mid < 0) {
            // Too little room: both ends shrink by the same factor and the middle vanishes. A
            // total of 20 with ends of 10 and 30 gives k = 0.5 and edges 0, 5, 5, 20.
            float k = lead + trail > 0 ? total / (lead + trail) : 0;
            lead *= k;
            trail *= k;
            mid = 0;
        }
        out[0] = 0;
        out[1] = lead;
        out[2] = lead + mid;
        out[3] = lead + mid + trail;
    };
    float dstX[4], dstY[4];
    split(size_.width, srcX[1], ow - srcX[2], dstX);
    // Node space starts at the bottom, so the leading strip is the picture's bottom one, of height
    // oh - srcY[1].
    split(size_.height, oh - srcY[1], srcY[2], dstY);

    // Sizes of 1 keep the divisions below valid when there is no texture.
    float tw = 1, th = 1;
    if (texture_) {
        tw = static_cast<float>(texture_->pixelWidth());
        th = static_cast<float>(texture_->pixelHeight());
    }
    // Picture pixel to texture coordinates; a rotated frame is stored turned clockwise.
    auto uv = [&](float px, float py, float& u, float& v) {
        if (!rotated_) {
            u = (rect_.origin.x + px) / tw;
            v = (rect_.origin.y + py) / th;
        } else {
            // Picture y runs leftwards in the texture and picture x runs down. For a 30 by 20
            // picture stored at (100, 50), its top left is at (120, 50) and its bottom left at
            // (100, 50).
            u = (rect_.origin.x + oh - py) / tw;
            v = (rect_.origin.y + px) / th;
        }
    };
    const Color4B color(displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_);
    auto vertex = [&](int col, int row) {
        Vertex out;
        out.pos = world.apply(Vec2(dstX[col], dstY[row]));
        out.color = color;
        uv(srcX[col], srcY[row], out.u, out.v);
        return out;
    };
    std::array<Quad, 9> quads;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Quads run left to right from the bottom row up; neighbours use the same edge values,
            // so they meet without gaps.
            Quad& q = quads[static_cast<size_t>(row * 3 + col)];
            q.bl = vertex(col, row);
            q.br = vertex(col + 1, row);
            q.tl = vertex(col, row + 1);
            q.tr = vertex(col + 1, row + 1);
        }
    return quads;
}

void Scale9Sprite::draw(VisitContext& ctx) {
    if (!ctx.renderer || !texture_ || size_.width <= 0 || size_.height <= 0) return;
    std::array<Quad, 9> quads = worldQuads(ctx.world);
    ctx.renderer->drawQuads(quads.data(), quads.size(), texture_.get(), blend_, program());
}

} // namespace eng
