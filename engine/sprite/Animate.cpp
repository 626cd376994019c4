/*
 * Turns an action's progress into a frame index counted over all loops and shows that frame on the
 * target sprite. start picks the sprite and fixes the loop length, update computes the index, show
 * sets the frame when the index changes, and stop puts back the frame kept at start, if there is
 * one.
 */
#include "engine/sprite/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

Animate::Animate(Animation* animation) : IntervalAction(animation ? animation->duration() : 0), animation_(animation) {}

Animate::~Animate() = default;

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: animation is null");
        return nullptr;
    }
    return makeAutoreleased<Animate>(animation);
}

void Animate::start(Node* target) {
    IntervalAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
    original_.reset();
    // Update can lower this but not raise it, so frames added during a run are not shown until the
    // next start.
    loopFrames_ = animation_ ? animation_->frameCount() : 0;
    if (!sprite_) {
        log("Animate: the target is not a sprite");
        return;
    }
    if (animation_->restoresOriginalFrame()) original_ = sprite_->displayFrame();
    if (loopFrames_ > 0 && animation_->loops() > 0) show(0);
}

void Animate::stop() {
    if (sprite_ && original_) sprite_->setSpriteFrame(original_.get());
    original_.reset();
    sprite_ = nullptr;
    IntervalAction::stop();
}

void Animate::update(float progress) {
    if (!sprite_ || loopFrames_ == 0 || animation_->loops() == 0) return;
    // The frames may have changed since start; never index past them.
    loopFrames_ = std::min(loopFrames_, animation_->frameCount());
    if (loopFrames_ == 0) return;
    const double total = static_cast<double>(loopFrames_) * animation_->loops();
    long index = static_cast<long>(total) - 1;
    const double delay = animation_->delayPerFrame();
    // At progress 1, or with no delay, the index stays at the last frame of the last loop.
    if (progress < 1.0f && delay > 0) {
        // Slack for float time sums (kTimeEpsilon in seconds) and for progress being a float.
        double at = static_cast<double>(progress) * total;
        double slack = kTimeEpsilon / delay + at * 1e-6;
        // With 4 frames and 2 loops total is 8, so progress 0.625 gives index 5. A sum that lands
        // at 4.999999 is lifted past 5 by the slack instead of showing frame 4 again.
        index = std::min(index, static_cast<long>(std::floor(at + slack)));
    }
    show(std::max(0L, index));
}

void Animate::show(long index) {
    if (index == shown_) return;
    shown_ = index;
    // The modulo folds the overall index into one loop: index 5 of a 4-frame animation shows frame
    // 1.
    sprite_->setSpriteFrame(animation_->frames()[static_cast<size_t>(index) % loopFrames_]);
}

} // namespace eng
