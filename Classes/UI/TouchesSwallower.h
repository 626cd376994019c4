#pragma once
// A transparent layer that claims every touch inside its content box (the whole window
// unless resized), so nothing below it can be tapped while it is up.

#include "engine/scene/Layer.h"

class TouchesSwallower : public eng::Layer {
public:
    static constexpr int kTouchPriority = -128;

    static TouchesSwallower* create();   // null when it cannot be initialised

    virtual bool init();
    bool onTouchBegan(eng::Touch* touch) override;
};
