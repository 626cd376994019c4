/*
 * Pure functions that turn linear progress into eased progress. All but linear first return 0 and
 * 1 untouched, then compute in double and narrow to float at the end. The InOut curves run the In
 * shape over the first half and its mirror image over the second, meeting at 0.5.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace eng {
namespace easing {

namespace {
constexpr double kPiD = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;          // about 10% below 0 for backIn
// backInOut halves its result, so it needs the larger overshoot: the dip is about 20% before
// halving and about 10% after.
constexpr double kBackInOutOvershoot = 1.70158 * 1.525;

// Float rounding must not move the ends: an action at progress 1 lands on its target.
bool isEnd(float t) { return t == 0.0f || t == 1.0f; }

// A period of 0 would divide by zero in the wave.
double elasticPeriod(float period) { return period > 0 ? period : kDefaultElasticPeriod; }

// An outer overshooting curve may feed values outside 0..1; keep the power defined there.
double signedPow(double x, double rate) { return x < 0 ? -std::pow(-x, rate) : std::pow(x, rate); }
} // namespace

float linear(float t) { return t; }

float sineIn(float t) {
    if (isEnd(t)) return t;
    return static_cast<float>(1.0 - std::cos(t * kPiD / 2));
}

float sineOut(float t) {
    if (isEnd(t)) return t;
    return static_cast<float>(std::sin(t * kPiD / 2));
}

float sineInOut(float t) {
    if (isEnd(t)) return t;
    return static_cast<float>(0.5 * (1.0 - std::cos(t * kPiD)));
}

float exponentialIn(float t) {
    if (isEnd(t)) return t;
    // Just above 0 the formula gives about 0.001 (2 to the power -10), not 0, hence the early
    // return for the ends.
    return static_cast<float>(std::pow(2.0, 10.0 * (t - 1.0)));
}

float exponentialOut(float t) {
    if (isEnd(t)) return t;
    return static_cast<float>(1.0 - std::pow(2.0, -10.0 * t));
}

float exponentialInOut(float t) {
    if (isEnd(t)) return t;
    double u = 2.0 * t - 1.0;
    if (u < 0) return static_cast<float>(0.5 * std::pow(2.0, 10.0 * u));
    return static_cast<float>(1.0 - 0.5 * std::pow(2.0, -10.0 * u));
}

float elasticIn(float t, float period) {
    if (isEnd(t)) return t;
    double p = elasticPeriod(period);
    double u = t - 1.0;
    // The quarter-period shift puts the sine at -1 where u is 0, so the curve comes to 1 there.
    return static_cast<float>(-std::pow(2.0, 10.0 * u) * std::sin((u - p / 4) * 2 * kPiD / p));
}

float elasticOut(float t, float period) {
    if (isEnd(t)) return t;
    double p = elasticPeriod(period);
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - p / 4) * 2 * kPiD / p) + 1.0);
}

float elasticInOut(float t, float period) {
    if (isEnd(t)) return t;
    double p = elasticPeriod(period);
    double u = 2.0 * t - 1.0;
    double wave = std::sin((u - p / 4) * 2 * kPiD / p);
    if (u < 0) return static_cast<float>(-0.5 * std::pow(2.0, 10.0 * u) * wave);
    return static_cast<float>(0.5 * std::pow(2.0, -10.0 * u) * wave + 1.0);
}

float backIn(float t) {
    if (isEnd(t)) return t;
    const double s = kBackOvershoot;
    double u = t;
    // At 0.5 this is 0.25 * (1.351 - 1.702), about -0.088: the value backs off below the start
    // before it rises.
    return static_cast<float>(u * u * ((s + 1) * u - s));
}

float backOut(float t) {
    if (isEnd(t)) return t;
    const double s = kBackOvershoot;
    double u = t - 1.0;
    return static_cast<float>(u * u * ((s + 1) * u + s) + 1.0);
}

float backInOut(float t) {
    if (isEnd(t)) return t;
    const double s = kBackInOutOvershoot;
    double u = 2.0 * t;
    if (u < 1) return static_cast<float>(0.5 * (u * u * ((s + 1) * u - s)));
    // Now u runs from -1 to 0, the range that backOut's formula works on.
    u -= 2.0;
    return static_cast<float>(0.5 * (u * u * ((s + 1) * u + s) + 2.0));
}

float rateIn(float t, float rate) {
    if (isEnd(t)) return t;
    return static_cast<float>(signedPow(t, rate));
}

float rateOut(float t, float rate) {
    if (isEnd(t)) return t;
    // Past the end the sign carries over: t = 1.1 with rate 2 gives 1 + 0.01.
    return static_cast<float>(1.0 - signedPow(1.0 - t, rate));
}

float rateInOut(float t, float rate) {
    if (isEnd(t)) return t;
    double u = 2.0 * t;
    if (u < 1) return static_cast<float>(0.5 * signedPow(u, rate));
    return static_cast<float>(1.0 - 0.5 * signedPow(2.0 - u, rate));
}

} // namespace easing
} // namespace eng
