/*
 * Forwards start, eased progress and stop from the timed wrapper to one inner action, whose step()
 * is not used: the wrapper alone keeps the time.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

namespace eng {

EaseAction::EaseAction(IntervalAction* inner) : IntervalAction(inner ? inner->duration() : 0), inner_(inner) {}

void EaseAction::logNullInner() { log("Ease: the inner action is null"); }

void EaseAction::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void EaseAction::update(float progress) {
    if (inner_ && target_) inner_->update(ease(progress));
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
    IntervalAction::stop();
}

} // namespace eng
