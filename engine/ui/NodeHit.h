#pragma once
// Hit tests shared by the widgets: whether a node is really on screen (on stage, itself
// and every ancestor visible) and whether a world point falls inside its content box.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {

// A node that is hidden, under a hidden ancestor or off stage takes no touches.
inline bool isNodeShown(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// The content box from (0, 0) to the content size, in the node's own space.
inline bool nodeContainsWorldPoint(const Node* node, Vec2 world) {
    Vec2 local = node->convertToNodeSpace(world);
    Size s = node->contentSize();
    return Rect(0, 0, s.width, s.height).contains(local);
}

} // namespace eng
