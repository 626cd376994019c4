#pragma once
// One build-queue widget: a running build's progress; it stays active until it has
// faded out after its timer expired, and the build queue counts it until then.

#include "engine/sprite/Sprite.h"

class FighterBuildTimer;
class FighterSlot;

class BuildSlot : public eng::Sprite {
public:
    static BuildSlot* create(FighterBuildTimer* timer);   // autoreleased
    void setTimer(FighterBuildTimer* timer);
    void update(float dt) override;
    void slipIn(eng::Vec2 point);
    void startFade();
    void onFaded();

    FighterBuildTimer* getTimer() const { return timer_; }
    FighterSlot* getSlot() const { return slot_; }
    bool isActive() const { return active_; }

protected:
    FighterBuildTimer* timer_ = nullptr;   // the build queue's; dropped when fading
    FighterSlot* slot_ = nullptr;
    int motionState_ = 0;
    bool active_ = true;
};
