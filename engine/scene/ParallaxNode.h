#pragma once
// A node whose children scroll at their own rates. Each child has a ratio and an offset;
// whenever the node is drawn it places every such child at
//     offset + position * ratio - position        (per axis; position is the node's own),
// so on screen a child sits at offset + position * ratio: ratio 1 follows the node,
// 0 stays put, above 1 runs ahead. Children added without a ratio keep their place.

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    void addChild(Node* child, int z, Vec2 ratio, Vec2 offset);
    using Node::addChild;                         // plain children do not scroll
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    // False when the child was not added with a ratio.
    bool ratioOf(const Node* child, Vec2& ratio, Vec2& offset) const;
    // Places the children now, as a draw would.
    void updateChildPositions();

    void visit(VisitContext& ctx) override;

private:
    struct Entry {
        Node* child;                              // held by the children array
        Vec2 ratio, offset;
    };
    std::vector<Entry> entries_;
};

} // namespace eng
