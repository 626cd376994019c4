#pragma once
// One line of the drop list.

#include "engine/scene/Node.h"

class LineNode : public eng::Node {
public:
    virtual uint8_t getTotalOpacity() const;
    virtual void startFade(uint8_t opacity, float duration, float delay);
};
