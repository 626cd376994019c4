#pragma once
// Easing curves: progress 0..1 in, eased progress out. Every curve gives exactly 0
// at 0 and exactly 1 at 1, so an eased action still ends exactly where it should.
// Back and elastic curves leave 0..1 on the way; callers must not clamp them.

namespace eng {
namespace easing {

float linear(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
float elasticInOut(float t, float period = kDefaultElasticPeriod);

float backIn(float t);
float backOut(float t);
float backInOut(float t);

// Power curves: t^rate, its mirror image 1-(1-t)^rate, and the two joined at 0.5.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

} // namespace easing
} // namespace eng
