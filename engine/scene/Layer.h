#pragma once
// A full-window node that takes input: targeted single touches, the back key and
// tilt. Its handlers are registered only while it is on stage.

#include <cstdint>

#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public TouchHandler, public BackKeyHandler, public TiltHandler {
public:
    Layer();                      // anchor ignored, the size of the window
    static Layer* create();

    // Changing any of these while on stage takes effect at once.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool on);
    bool swallowsTouches() const { return swallowsTouches_; }
    void setBackKeyEnabled(bool on);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setTiltEnabled(bool on);
    bool isTiltEnabled() const { return tiltEnabled_; }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch) override;   // false: the layer takes no touch
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onBackKey() override;
    void onTilt(float x, float y, float z, int64_t timestampMs) override;

private:
    void registerTouch();
    void registerAll();
    void unregisterAll();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool backKeyEnabled_ = false;
    bool tiltEnabled_ = false;
};

} // namespace eng
