/*
 * Wraps a timed action so that its progress passes through a curve before reaching it. A subclass
 * supplies ease(); the base runs for the inner action's duration and forwards start, progress and
 * stop. The curve is either a stored function object or a template argument with at most one extra
 * parameter kept per object, and the aliases at the end name the ready pairings. create() goes
 * through make(), which refuses a null inner action.
 */
#pragma once
// Actions that run an inner interval action along an easing curve (see Easing.h).
// The inner action gets the eased progress; it ends exactly as it would unwrapped.

#include <functional>

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace eng {

class EaseAction : public IntervalAction {
public:
    // A null inner action gives a duration of 0 and a wrapper with nothing to drive.
    explicit EaseAction(IntervalAction* inner);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;
    IntervalAction* inner() const { return inner_.get(); }

    // May return values outside 0..1, as the back and elastic curves do, but must give exactly 1
    // at 1: an inner composite finishes its parts only on that value.
    virtual float ease(float progress) const = 0;

protected:
    // Null (logged) when the inner action is null.
    template <class T, class... Args>
    static T* make(IntervalAction* inner, Args... args) {
        if (!inner) {
            logNullInner();
            return nullptr;
        }
        return makeAutoreleased<T>(inner, args...);
    }

private:
    static void logNullInner();
    Retained<IntervalAction> inner_;
};

// Any curve game code brings along.
class EaseCurve : public EaseAction {
public:
    EaseCurve(IntervalAction* inner, std::function<float(float)> curve) : EaseAction(inner), curve_(std::move(curve)) {}
    static EaseCurve* create(IntervalAction* inner, std::function<float(float)> curve) {
        return make<EaseCurve>(inner, std::move(curve));
    }
    // An empty function leaves the progress as it is.
    float ease(float t) const override { return curve_ ? curve_(t) : t; }

private:
    std::function<float(float)> curve_;
};

// The curve is part of the type, so an object stores no function pointer and each curve gives a
// type of its own.
template <float (*Curve)(float)>
class FixedEase : public EaseAction {
public:
    explicit FixedEase(IntervalAction* inner) : EaseAction(inner) {}
    static FixedEase* create(IntervalAction* inner) { return make<FixedEase>(inner); }
    float ease(float t) const override { return Curve(t); }
};

template <float (*Curve)(float, float)>
class ElasticEase : public EaseAction {
public:
    ElasticEase(IntervalAction* inner, float period) : EaseAction(inner), period_(period) {}
    static ElasticEase* create(IntervalAction* inner, float period = easing::kDefaultElasticPeriod) {
        return make<ElasticEase>(inner, period);
    }
    float ease(float t) const override { return Curve(t, period_); }
    // Returns the value as given; the elastic curves replace one that is not above 0 with the
    // default on use.
    float period() const { return period_; }

private:
    float period_;
};

template <float (*Curve)(float, float)>
class RateEase : public EaseAction {
public:
    RateEase(IntervalAction* inner, float rate) : EaseAction(inner), rate_(rate) {}
    static RateEase* create(IntervalAction* inner, float rate) { return make<RateEase>(inner, rate); }
    // With rateIn, a rate of 2 turns 0.5 into 0.25.
    float ease(float t) const override { return Curve(t, rate_); }
    float rate() const { return rate_; }

private:
    float rate_;
};

using EaseSineIn = FixedEase<easing::sineIn>;
using EaseSineOut = FixedEase<easing::sineOut>;
using EaseSineInOut = FixedEase<easing::sineInOut>;
using EaseExponentialIn = FixedEase<easing::exponentialIn>;
using EaseExponentialOut = FixedEase<easing::exponentialOut>;
using EaseExponentialInOut = FixedEase<easing::exponentialInOut>;
using EaseBackIn = FixedEase<easing::backIn>;
using EaseBackOut = FixedEase<easing::backOut>;
using EaseBackInOut = FixedEase<easing::backInOut>;
using EaseElasticIn = ElasticEase<easing::elasticIn>;
using EaseElasticOut = ElasticEase<easing::elasticOut>;
using EaseElasticInOut = ElasticEase<easing::elasticInOut>;
using EaseIn = RateEase<easing::rateIn>;
using EaseOut = RateEase<easing::rateOut>;
using EaseInOut = RateEase<easing::rateInOut>;

} // namespace eng
