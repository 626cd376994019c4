#pragma once
// A node whose sprite children (and their sprite children) all show one texture and
// are drawn together in a single draw call, with the batch's blend and program.

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;
class Texture;

class SpriteBatch : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;
    // The image through the texture cache (a placeholder when missing).
    static SpriteBatch* create(const std::string& file, size_t capacity = kDefaultCapacity);
    // Null (and a log line) without a texture.
    static SpriteBatch* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);
    SpriteBatch();
    ~SpriteBatch() override;

    Texture* texture() const { return texture_.get(); }
    // Quads reserved up front; more sprites than that still draw, the buffer grows.
    size_t capacity() const { return capacity_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc blendFunc() const { return blend_; }

    // Only sprites showing the batch's texture; anything else is rejected with a log line.
    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    // Collects the visible sprites in draw order and submits them at once. Sprites deeper
    // down that show another texture, and nodes that are not sprites, are skipped.
    void visit(VisitContext& ctx) override;

private:
    void collect(Node* node, const Affine& world, bool self);
    void collectChild(Node* child, const Affine& parentWorld);

    Retained<Texture> texture_;
    size_t capacity_ = kDefaultCapacity;
    BlendFunc blend_;
    std::vector<Quad> quads_;    // reused between frames
};

} // namespace eng
