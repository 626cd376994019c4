#pragma once
// One build-queue widget above the build bar: a running build's fighter and progress. It
// stays active until it has faded out after its timer expired; the build queue counts a
// build as running until then. It runs on the battle scheduler (set by the battle layer).

#include "engine/sprite/Sprite.h"

namespace eng {
class Scale9Sprite;
}

class FighterBuildTimer;
class FighterSlot;

class BuildSlot : public eng::Sprite {
public:
    enum Motion {
        kMotionNew = 0,        // just given a timer
        kMotionSliding = 10,   // a slide was started
        kMotionFading = 11,
    };
    static constexpr int kIconTag = 10;
    static constexpr int kSlideActionTag = 100;
    static constexpr int kFadeActionTag = 101;
    static constexpr float kBarWidth = 40;
    static constexpr float kFadeTime = 0.2f;
    static constexpr float kSlideTime = 0.8f;

    static BuildSlot* create(FighterBuildTimer* timer);   // autoreleased
    // The same fighter slot keeps its icon; another slot's fighter replaces it.
    void setTimer(FighterBuildTimer* timer);
    void update(float dt) override;
    void slipIn(eng::Vec2 point);
    void startFade();
    void onFaded();

    FighterBuildTimer* getTimer() const { return timer_; }
    FighterSlot* getSlot() const { return slot_; }
    bool isActive() const { return active_; }
    int getMotionState() const { return motionState_; }
    eng::Scale9Sprite* getProgressBar() const { return bar_; }

protected:
    bool initWithTimer(FighterBuildTimer* timer);
    void refreshProgress();

    FighterBuildTimer* timer_ = nullptr;   // the build queue's; dropped when fading
    FighterSlot* slot_ = nullptr;          // the world's build bar's
    eng::Scale9Sprite* bar_ = nullptr;     // a child
    int motionState_ = kMotionNew;
    bool active_ = true;
};
