#pragma once
// The root of what the director shows: a full-window node with its anchor ignored.

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    Scene();
    static Scene* create();
};

} // namespace eng
