#pragma once
// The action that steps a sprite through an animation's frames. With a delay d, frame
// k of a loop shows from k*d to (k+1)*d after the loop began; the action lasts
// frames * d * loops and ends on the last frame, or on the sprite's original frame
// when the animation asks for it.

#include <cstddef>

#include "engine/actions/Action.h"
#include "engine/base/Object.h"

namespace eng {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public IntervalAction {
public:
    explicit Animate(Animation* animation);
    static Animate* create(Animation* animation);   // null (logged) when animation is null
    ~Animate() override;

    void start(Node* target) override;               // the target must be a Sprite
    void stop() override;
    void update(float progress) override;

    Animation* animation() const { return animation_.get(); }
    // Index within the loop of the frame last shown; -1 before the first.
    long currentFrame() const { return shown_ < 0 ? -1 : shown_ % static_cast<long>(loopFrames_); }

private:
    void show(long index);

    Retained<Animation> animation_;
    Sprite* sprite_ = nullptr;
    Retained<SpriteFrame> original_;
    size_t loopFrames_ = 0;
    long shown_ = -1;         // index over all loops
};

} // namespace eng
