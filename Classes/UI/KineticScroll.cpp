#include "UI/KineticScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Clock.h"
#include "engine/scene/Node.h"

namespace {

// A finger on the bottom row of the screen must not stretch the list to infinity.
constexpr float kLowestTouchY = 1;

} // namespace

bool KineticScroll::inRange() const {
    if (!list_) return true;
    const float y = list_->position().y;
    return y >= 0 && y <= maxY_;
}

bool KineticScroll::listAboveScreenBottom() const {
    if (!list_) return false;
    const eng::Vec2 at = list_->parent() ? list_->parent()->convertToWorldSpace(list_->position()) : list_->position();
    return at.y > 0;
}

void KineticScroll::begin(eng::Vec2 touch) {
    start_ = touch;
    startClock_ = eng::Clock::processTicks();
    grabOffset_ = list_ ? touch.y - list_->position().y : 0;
}

void KineticScroll::move(eng::Vec2 touch) {
    if (!list_) return;
    const float touchY = std::max(touch.y, kLowestTouchY);
    float y = touch.y - grabOffset_;
    if (y > maxY_) y = list_->position().y + kCreep / touchY;
    else if (y < 0) y = y * touchY / kCreep;
    list_->setPositionY(y);
}

KineticScroll::Release KineticScroll::end(eng::Vec2 touch) {
    if (!inRange()) return Release::Outside;
    const float distance = std::fabs(touch.y - start_.y);
    if (distance <= kTapDistance) return Release::Tap;
    long elapsed = static_cast<long>((eng::Clock::processTicks() - startClock_) / kClockUnit);
    if (elapsed < 1) elapsed = 1;
    if (elapsed > kMaxFlingTime) return Release::Still;
    velocity_ = distance / static_cast<float>(elapsed) * kFlingGain;
    if (touch.y < start_.y) velocity_ = -velocity_;
    return Release::Fling;
}

bool KineticScroll::step() {
    if (!list_) return false;
    float y = list_->position().y;
    // The spring only nears the end; the last half point snaps, so that the list is back
    // in range (and a tap is a tap again) once the motion can no longer be seen.
    if (y < 0) {
        y *= 1 - kSpring;
        list_->setPositionY(y > -kSnap ? 0 : y);
        return true;
    }
    if (y > maxY_) {
        y -= kSpring * (y - maxY_);
        list_->setPositionY(y - maxY_ < kSnap ? maxY_ : y);
        return true;
    }
    if (std::fabs(velocity_) <= kStopSpeed) return false;
    y = std::clamp(y + velocity_, 0.0f, maxY_);
    list_->setPositionY(y);
    velocity_ *= kFriction;
    return true;
}
