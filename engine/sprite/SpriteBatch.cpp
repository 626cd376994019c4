/*
 * Gathers the quads of a tree of sprites and submits them in one renderer call. visit empties
 * quads_, then collect and collectChild call each other down the tree, multiplying transforms on
 * the way. The sprites' own draw is not called, so their blend settings have no effect here.
 */
#include "engine/sprite/SpriteBatch.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

namespace eng {

SpriteBatch::SpriteBatch() = default;
SpriteBatch::~SpriteBatch() = default;

SpriteBatch* SpriteBatch::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) {
        log("SpriteBatch: no texture given");
        return nullptr;
    }
    auto* b = makeAutoreleased<SpriteBatch>();
    b->texture_ = texture;
    b->capacity_ = capacity;
    b->quads_.reserve(capacity);
    return b;
}

// A null child skips both checks and goes on to Node::addChild.
void SpriteBatch::addChild(Node* child, int z, int tag) {
    if (child) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite) {
            log("SpriteBatch: only sprites can be added; the child was rejected");
            return;
        }
        if (sprite->texture() != texture_.get()) {
            log("SpriteBatch: a sprite showing \"%s\" was rejected; the batch draws \"%s\"",
                sprite->texture() ? sprite->texture()->name().c_str() : "(no texture)",
                texture_ ? texture_->name().c_str() : "(no texture)");
            return;
        }
    }
    Node::addChild(child, z, tag);
}

// The same order as a visit: children below z 0, the node itself, the rest.
void SpriteBatch::collect(Node* node, const Affine& world, bool self) {
    const RefArray<Node>& kids = node->children();
    size_t i = 0;
    // Stops at the first child with z 0 or more, and the loop below goes on from the same i; this
    // counts on children being sorted by z.
    for (; i < kids.size() && kids[i]->zOrder() < 0; ++i) collectChild(kids[i], world);
    if (self) {
        auto* s = static_cast<Sprite*>(node);
        const Rect& r = s->textureRect();
        // An empty sprite adds no quad, but its children are still collected.
        if (r.size.width > 0 && r.size.height > 0) quads_.push_back(s->worldQuad(world));
    }
    for (; i < kids.size(); ++i) collectChild(kids[i], world);
}

void SpriteBatch::collectChild(Node* child, const Affine& parentWorld) {
    auto* s = dynamic_cast<Sprite*>(child);
    // Tested again at each visit, as addChild sees only direct children and a sprite may change
    // its texture later. Returning drops the whole subtree, matching sprites included.
    if (!s || !s->isVisible() || s->texture() != texture_.get()) return;
    collect(s, parentWorld * s->nodeToParentTransform(), true);
}

void SpriteBatch::visit(VisitContext& ctx) {
    if (!visible_) return;
    Affine world = ctx.world * nodeToParentTransform();
    quads_.clear();
    // The batch is not a Sprite, so self must be false to keep collect from casting it.
    collect(this, world, false);
    if (ctx.renderer && !quads_.empty() && texture_)
        ctx.renderer->drawQuads(quads_.data(), quads_.size(), texture_.get(), blend_, program());
}

} // namespace eng
