#pragma once
// The station's backdrop: a space picture with two slowly turning clouds that drift with
// the phone's tilt, and the status bar drifting the other way. One live instance.

#include "engine/scene/Layer.h"

namespace eng {
class ParallaxNode;
}

class SpaceBackground : public eng::Layer {
public:
    static SpaceBackground* initLayer();   // autoreleased; it becomes the live instance
    static SpaceBackground* getInstance();

    virtual bool init();
    ~SpaceBackground() override;

    void update(float dt) override;
    void onTilt(float x, float y, float z, int64_t timestampMs) override;
    void onExit() override;

    eng::ParallaxNode* parallax() const { return parallax_; }

private:
    eng::ParallaxNode* parallax_ = nullptr;   // a child
    bool hasReading_ = false;
    float tiltX_ = 0, tiltY_ = 0;
};
