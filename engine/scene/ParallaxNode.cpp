/*
 * Keeps a list of ratio and offset entries beside the inherited child array and recomputes those
 * children's positions from the node's own position just before a visible visit, so a move shows
 * in the same frame.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace eng {

ParallaxNode* ParallaxNode::create() { return makeAutoreleased<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int z, Vec2 ratio, Vec2 offset) {
    if (!child || child->parent()) {
        // The tag is passed as -1 because child may be null here and then has none to read.
        Node::addChild(child, z, -1);   // logs the refusal
        return;
    }
    Node::addChild(child, z, child->tag());
    entries_.push_back({child, ratio, offset});
    // Placed at once, so it is right before the first draw too.
    Vec2 p = position();
    // At position x 100 with ratio 0.5 and offset 10 the child gets 10 + 50 - 100 = -40.
    child->setPosition(offset.x + p.x * ratio.x - p.x, offset.y + p.y * ratio.y - p.y);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // Entries hold raw pointers, so they go before the base call can free the child.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.child == child; }),
                   entries_.end());
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildren(bool cleanup) {
    entries_.clear();
    Node::removeAllChildren(cleanup);
}

bool ParallaxNode::ratioOf(const Node* child, Vec2& ratio, Vec2& offset) const {
    for (const Entry& e : entries_)
        if (e.child == child) {
            ratio = e.ratio;
            offset = e.offset;
            return true;
        }
    return false;
}

void ParallaxNode::updateChildPositions() {
    const Vec2 p = position();
    for (const Entry& e : entries_)
        e.child->setPosition(e.offset.x + p.x * e.ratio.x - p.x, e.offset.y + p.y * e.ratio.y - p.y);
}

void ParallaxNode::visit(VisitContext& ctx) {
    if (!isVisible()) return;
    updateChildPositions();
    Node::visit(ctx);
}

} // namespace eng
