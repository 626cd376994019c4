/*
 * Turns the clip rectangle into world coordinates, sets it as the renderer's scissor around the
 * normal sprite visit, then puts back the scissor state it found. A ClipSprite below another one
 * therefore meets its parent's clip as the outer scissor and can only narrow it.
 */
#include "UI/ClipSprite.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

// The overlap of two rectangles; false when they do not overlap.
bool overlap(const eng::Rect& a, const eng::Rect& b, eng::Rect& out) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that merely touch, say 0 to 10 and 10 to 20 on one axis, share no area: the
    // result is false and out stays untouched.
    if (x1 <= x0 || y1 <= y0) return false;
    out = eng::Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

} // namespace

ClipSprite* ClipSprite::create() { return eng::makeAutoreleased<ClipSprite>(); }

ClipSprite* ClipSprite::create(const std::string& file) {
    auto* sprite = create();
    sprite->setTexture(eng::TextureCache::instance().addImage(file));   // a placeholder when missing
    return sprite;
}

void ClipSprite::visit(eng::VisitContext& ctx) {
    if (!isVisible()) return;
    eng::Renderer* r = ctx.renderer;
    if (!r) {
        Sprite::visit(ctx);
        return;
    }
    const eng::Affine world = ctx.world * nodeToParentTransform();
    const eng::Rect clip(world.apply(clipRect_.origin), clipRect_.size);
    const bool hadScissor = r->scissorEnabled();
    const eng::Rect previous = r->scissorRect();
    if (hadScissor) {
        eng::Rect both;
        // Outside the outer scissor nothing of this sprite may show.
        r->setScissor(overlap(previous, clip, both) ? both : eng::Rect(clip.origin, eng::Size()));
    } else {
        r->setScissor(clip);
    }
    Sprite::visit(ctx);
    // Nodes drawn after this one depend on this step; a scissor left on would cut them too.
    if (hadScissor) r->setScissor(previous);
    else r->disableScissor();
}
