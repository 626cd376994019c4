/*
 * Keeps an action's target and progress: start resets the progress, step passes it to update, and
 * isDone reports the end.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::start(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

void IntervalAction::step(float dt) {
    elapsed_ += dt;
    float progress = duration_ <= 0 ? 1.0f
                                    : static_cast<float>(std::min(1.0, elapsed_ / duration_));
    // The same test as isDone, so an action that counts as done has already handed update exactly
    // 1.
    if (elapsed_ + kTimeEpsilon >= duration_) progress = 1.0f;
    update(progress);
}

bool IntervalAction::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

void InstantAction::step(float) {
    if (done_) return;
    done_ = true;
    update(1.0f);
}

} // namespace eng
