/*
 * Changes a node property between a value captured in start() and a goal, as update() receives
 * progress. start() must come first and needs a non-null node; update() leaves things alone when
 * target_ is null. Derived actions let the base start() capture the current value, then work out
 * their goal from it. MoveBy and JumpBy also re-read the position at each step, so outside
 * movement is kept; the other properties are simply overwritten.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Exact at both ends: progress 1 gives `to` itself, not from + (to - from).
template <class T>
T mix(T from, T to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

// Rounds to the nearest value and clamps, since an overshooting ease can leave the byte range and
// converting such a float is undefined. From 200 to 250, progress 1.2 gives 260, stored as 255.
uint8_t mixByte(uint8_t from, uint8_t to, float t) {
    if (t == 1.0f) return to;
    float v = std::round(from + (static_cast<float>(to) - from) * t);
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The fractional part, also for the negative progress an overshooting ease gives.
float fraction(float x) { return x - std::floor(x); }
} // namespace

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

// --- MoveBy / MoveTo ---

MoveBy* MoveBy::create(float duration, Vec2 delta) { return makeAutoreleased<MoveBy>(duration, delta); }

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = previous_ = target->position();
}

void MoveBy::update(float progress) {
    if (!target_) return;
    // Shifts the base by whatever else moved the node since the last step. With start_ 0 and
    // delta_ 100, progress 0.2 leaves the node at 20; if something then puts it at 25, start_
    // becomes 5 and progress 0.5 gives 55.
    start_ += target_->position() - previous_;
    Vec2 p = start_ + delta_ * progress;
    target_->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, Vec2 to) { return makeAutoreleased<MoveTo>(duration, to); }

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->position();
}

// Writes an absolute position, so other movement during the action is lost, unlike in MoveBy.
void MoveTo::update(float progress) {
    if (target_) target_->setPosition(mix(from_, to_, progress));
}

// --- JumpBy / JumpTo ---

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, unsigned jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = previous_ = target->position();
}

void JumpBy::update(float progress) {
    if (!target_) return;
    float hop = fraction(progress * static_cast<float>(jumps_));   // 0 at each landing
    // The parabola 4 * hop * (1 - hop) is 0 at both ends of a hop and 1 in the middle. With two
    // jumps, progress 0.25 gives hop 0.5, so y is height_ plus a quarter of delta_.y. With zero
    // jumps the path is a straight line.
    float y = height_ * 4 * hop * (1 - hop) + delta_.y * progress;
    start_ += target_->position() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * progress, y);
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, Vec2 to, float height, unsigned jumps) {
    return makeAutoreleased<JumpTo>(duration, to, height, jumps);
}

void JumpTo::start(Node* target) {
    JumpBy::start(target);
    // The constructor passed a zero delta because the distance depends on start_, which
    // JumpBy::start has just set.
    delta_ = to_ - start_;
}

void JumpTo::update(float progress) {
    JumpBy::update(progress);
    // Rounding or outside movement carried along by JumpBy can shift the landing, so the last step
    // sets the goal itself. previous_ follows, or a later step would take this correction for
    // outside movement.
    if (target_ && progress == 1.0f) {
        target_->setPosition(to_);
        previous_ = to_;
    }
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) { return makeAutoreleased<RotateTo>(duration, degrees); }

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->rotation();
    // Counts the whole turns to remove so that via_ - from_ is above -180 and at most 180. From
    // 350 to 10, -520 / 360 rounds up to -1, so via_ is 370 and the node turns 20 degrees forward.
    // An exact half turn goes in the positive direction.
    float turns = std::ceil((to_ - from_ - 180.0f) / 360.0f);
    via_ = to_ - 360.0f * turns;
}

void RotateTo::update(float progress) {
    if (!target_) return;
    // In that example the steps approach 370 and the last one stores 10, which looks the same.
    target_->setRotation(progress == 1.0f ? to_ : mix(from_, via_, progress));
}

RotateBy* RotateBy::create(float duration, float degrees) { return makeAutoreleased<RotateBy>(duration, degrees); }

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->rotation();
    to_ = from_ + delta_;
}

void RotateBy::update(float progress) {
    if (target_) target_->setRotation(mix(from_, to_, progress));
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) { return makeAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return makeAutoreleased<ScaleTo>(duration, sx, sy); }

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    target_->setScaleX(mix(fromX_, toX_, progress));
    target_->setScaleY(mix(fromY_, toY_, progress));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return makeAutoreleased<ScaleBy>(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) { return makeAutoreleased<ScaleBy>(duration, fx, fy); }

void ScaleBy::start(Node* target) {
    ScaleTo::start(target);
    // Replaces the goal on every start, so repeats compound: scale 2 with factor 1.5 ends at 3,
    // and the next round at 4.5.
    toX_ = fromX_ * factorX_;
    toY_ = fromY_ * factorY_;
}

// --- FadeTo ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->opacity();
}

void FadeTo::update(float progress) {
    if (target_) target_->setOpacity(mixByte(from_, to_, progress));
}

// --- TintTo / TintBy ---

TintTo* TintTo::create(float duration, Color3B to) { return makeAutoreleased<TintTo>(duration, to); }

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->color();
}

void TintTo::update(float progress) {
    if (!target_) return;
    target_->setColor(Color3B(mixByte(from_.r, to_.r, progress), mixByte(from_.g, to_.g, progress),
                              mixByte(from_.b, to_.b, progress)));
}

TintBy* TintBy::create(float duration, int dr, int dg, int db) {
    return makeAutoreleased<TintBy>(duration, dr, dg, db);
}

void TintBy::start(Node* target) {
    TintTo::start(target);
    // Clamping drops the excess, so an opposite tint may not restore the colour: 200 plus 100 is
    // kept as 255, and taking 100 away then gives 155.
    to_ = Color3B(clampByte(from_.r + dr_), clampByte(from_.g + dg_), clampByte(from_.b + db_));
}

// --- Blink ---

Blink* Blink::create(float duration, unsigned times) { return makeAutoreleased<Blink>(duration, times); }

void Blink::start(Node* target) {
    IntervalAction::start(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float progress) {
    if (!target_) return;
    // The end needs its own case: with whole blinks the phase at progress 1 is 0, which would
    // choose the flipped state.
    if (progress >= 1.0f || times_ == 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink: the first half flipped, the second half as it was.
    float phase = fraction(progress * static_cast<float>(times_));
    // With two blinks, progress 0 to 0.25 is flipped, 0.25 to 0.5 is as before, and then it
    // repeats. A node hidden at the start therefore flashes into view.
    target_->setVisible(phase < 0.5f ? !wasVisible_ : wasVisible_);
}

void Blink::stop() {
    // Stopped half-way, a node must not stay hidden.
    if (target_) target_->setVisible(wasVisible_);
    // Comes last because the restore needs target_, which stopping may clear.
    IntervalAction::stop();
}

} // namespace eng
