#pragma once
// Shakes a node around where it started, harder towards the end; back in place when it
// stops. The battle world shakes the battle view with it, the gem planet shakes itself.
// Its random offsets come from lrand48, in the order the frames draw them.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

class ShakeAlgorithm : public eng::IntervalAction {
public:
    static ShakeAlgorithm* create(float duration, float strength);
    static ShakeAlgorithm* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target);
    void start(eng::Node* target) override { startWithTarget(target); }
    void update(float progress) override;
    void stop() override;

private:
    ShakeAlgorithm() : eng::IntervalAction(0) {}
    eng::Vec2 startPosition_;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
