/*
 * Casts the target to a delegate at start and feeds it interpolated values until stop; without a
 * delegate each update does nothing.
 */
#include "engine/actions/ActionTween.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return makeAutoreleased<ActionTween>(duration, key, from, to);
}

void ActionTween::start(Node* target) {
    IntervalAction::start(target);
    delegate_ = dynamic_cast<TweenDelegate*>(target);
    if (!delegate_) log("ActionTween: the target of \"%s\" is no TweenDelegate", key_.c_str());
}

void ActionTween::update(float progress) {
    if (!delegate_) return;
    // From 10 to 20, progress 0.25 gives 12.5. Exactly 1 skips the sum, whose rounding could miss
    // to_.
    float value = progress == 1.0f ? to_ : from_ + (to_ - from_) * progress;
    delegate_->updateTweenAction(value, key_);
}

void ActionTween::stop() {
    delegate_ = nullptr;
    IntervalAction::stop();
}

} // namespace eng
