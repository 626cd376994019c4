/*
 * Each update places the target afresh at the remembered start plus a random offset scaled by
 * progress, so offsets never add up and stopping can restore the exact start.
 */
#include "Components/ShakeAlgorithm.h"

#include <cstdlib>

#include "engine/scene/Node.h"

namespace {
// Uniform in [-s, s): lrand48() x 2^-31 scaled.
float symmetric(float s) { return (static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * 2 - 1) * s; }
} // namespace

ShakeAlgorithm* ShakeAlgorithm::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAlgorithm* ShakeAlgorithm::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* shake = new ShakeAlgorithm();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        delete shake;
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool ShakeAlgorithm::initWithDuration(float duration, float strengthX, float strengthY) {
    // Written as a negated comparison so that NaN is refused along with negative durations; zero
    // passes.
    if (!(duration >= 0)) return false;
    duration_ = duration;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void ShakeAlgorithm::startWithTarget(eng::Node* target) {
    eng::IntervalAction::start(target);
    startPosition_ = target->position();
}

void ShakeAlgorithm::update(float progress) {
    // With strength 10, progress 0.5 allows at most 5 units either way. A position set elsewhere
    // during the shake is overwritten here.
    if (!target_) return;
    // Drawn x first, then y: the order is part of the battle's random sequence.
    float dx = progress * symmetric(strengthX_);
    float dy = progress * symmetric(strengthY_);
    target_->setPosition(startPosition_ + eng::Vec2(dx, dy));
}

// Restores the position before the base class stops, while target_ is still set.
void ShakeAlgorithm::stop() {
    if (target_) target_->setPosition(startPosition_);
    eng::IntervalAction::stop();
}
