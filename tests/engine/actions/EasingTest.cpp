/*
 * Tests the easing curves twice, first as plain functions of progress and then as ease actions
 * moving a node. Curve gives functions and lambdas one type, so the tests can loop over tables of
 * named rows. The plain tests pin the end points, the symmetry, the mirror rule, known values and
 * the range. The fixture tests wrap an inner action in an ease, step whole frames and compare the
 * node with the same curve function. A wrong curve can therefore pass there and fail only in the
 * plain tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/actions/EaseActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scheduler/SchedulingFixture.h"

using namespace eng;

namespace {

using Curve = std::function<float(float)>;

struct NamedCurve {
    const char* name;
    Curve f;
};

// Curve takes progress alone, so the lambdas supply the period or rate, or leave the period out.
// The elastic functions can't be stored directly, because a function pointer does not carry a
// default argument.
const NamedCurve kCurves[] = {
    {"linear", easing::linear},
    {"sineIn", easing::sineIn},
    {"sineOut", easing::sineOut},
    {"sineInOut", easing::sineInOut},
    {"exponentialIn", easing::exponentialIn},
    {"exponentialOut", easing::exponentialOut},
    {"exponentialInOut", easing::exponentialInOut},
    {"elasticIn", [](float t) { return easing::elasticIn(t); }},
    {"elasticOut", [](float t) { return easing::elasticOut(t); }},
    {"elasticInOut", [](float t) { return easing::elasticInOut(t); }},
    {"elasticOut period 0.6", [](float t) { return easing::elasticOut(t, 0.6f); }},
    {"backIn", easing::backIn},
    {"backOut", easing::backOut},
    {"backInOut", easing::backInOut},
    {"rateIn 2", [](float t) { return easing::rateIn(t, 2); }},
    {"rateOut 2.5", [](float t) { return easing::rateOut(t, 2.5f); }},
    {"rateInOut 3", [](float t) { return easing::rateInOut(t, 3); }},
};

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const NamedCurve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // No tolerance at either end. A bare 2^(10(t-1)) would give 1/1024 at t = 0 and fail here,
        // so such a curve has to treat its end points separately.
        EXPECT_EQ(c.f(0.0f), 0.0f);
        EXPECT_EQ(c.f(1.0f), 1.0f);
    }
}

TEST(Easing, InOutCurvesAreSymmetricAboutTheMiddle) {
    const NamedCurve inOut[] = {
        {"sineInOut", easing::sineInOut},
        {"exponentialInOut", easing::exponentialInOut},
        {"elasticInOut", [](float t) { return easing::elasticInOut(t); }},
        {"backInOut", easing::backInOut},
        {"rateInOut 3", [](float t) { return easing::rateInOut(t, 3); }},
    };
    for (const NamedCurve& c : inOut) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.f(0.5f), 0.5f);
        // Samples below the middle are enough, since each one also reads the curve at 1 - t. For
        // rateInOut 3, t = 0.25 gives 0.0625 and t = 0.75 must give 0.9375. The tolerance absorbs
        // the rounding of 1 - t and of the subtraction.
        for (float t : {0.05f, 0.1f, 0.25f, 0.4f, 0.45f}) EXPECT_NEAR(c.f(1 - t), 1 - c.f(t), 2e-6) << "t " << t;
    }
}

TEST(Easing, OutCurvesMirrorTheirInCurves) {
    struct Pair {
        const char* name;
        Curve in, out;
    };
    const Pair pairs[] = {
        {"sine", easing::sineIn, easing::sineOut},
        {"exponential", easing::exponentialIn, easing::exponentialOut},
        {"elastic", [](float t) { return easing::elasticIn(t); }, [](float t) { return easing::elasticOut(t); }},
        {"elastic 0.45", [](float t) { return easing::elasticIn(t, 0.45f); },
         [](float t) { return easing::elasticOut(t, 0.45f); }},
        {"back", easing::backIn, easing::backOut},
        {"rate", [](float t) { return easing::rateIn(t, 2.5f); }, [](float t) { return easing::rateOut(t, 2.5f); }},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        // An out curve is its in curve turned by half a turn about the centre: sineIn(0.5) is
        // 0.2929, so sineOut(0.5) must be 0.7071. In and out are separate functions, so samples
        // lie on both sides of the middle.
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) EXPECT_NEAR(p.out(t), 1 - p.in(1 - t), 2e-6) << "t " << t;
    }
}

TEST(Easing, KnownPoints) {
    struct Point {
        const char* name;
        float value, expected;
    };
    // The expected values are worked out by hand from the formulas. Exponential at 0.5 is 2^-5 =
    // 1/32; elastic multiplies that by a sine of 150 degrees, 0.5, for a period of 0.3, which
    // leaves 1/64. The rateOut row expects 1 - 0.5^2 = 0.75, which rules out the other common
    // form, 0.5^(1/2) = 0.707.
    const Point points[] = {
        {"sineIn(0.5)", easing::sineIn(0.5f), 1 - std::sqrt(0.5f)},
        {"sineOut(0.5)", easing::sineOut(0.5f), std::sqrt(0.5f)},
        {"exponentialIn(0.5)", easing::exponentialIn(0.5f), 1.0f / 32},
        {"exponentialOut(0.5)", easing::exponentialOut(0.5f), 1 - 1.0f / 32},
        {"elasticOut(0.5)", easing::elasticOut(0.5f), 1 + 1.0f / 64},
        {"elasticIn(0.5)", easing::elasticIn(0.5f), -1.0f / 64},
        {"backIn(0.5)", easing::backIn(0.5f), 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"rateIn(0.5, 2)", easing::rateIn(0.5f, 2), 0.25f},
        {"rateIn(0.5, 3)", easing::rateIn(0.5f, 3), 0.125f},
        {"rateOut(0.5, 2)", easing::rateOut(0.5f, 2), 0.75f},
        {"rateInOut(0.25, 2)", easing::rateInOut(0.25f, 2), 0.125f},
        {"rateInOut(0.75, 2)", easing::rateInOut(0.75f, 2), 0.875f},
    };
    for (const Point& p : points) EXPECT_NEAR(p.value, p.expected, 1e-6) << p.name;
}

TEST(Easing, BackAndElasticCurvesLeaveTheRange) {
    auto extremes = [](const Curve& f) {
        // Starting from 0 and 1 means a curve that stays in range returns exactly that pair, so
        // anything beyond it is real overshoot. backIn, for example, dips to about -0.1 near t =
        // 0.42.
        float lo = 0, hi = 1;
        for (int i = 1; i < 100; ++i) {
            lo = std::min(lo, f(i / 100.0f));
            hi = std::max(hi, f(i / 100.0f));
        }
        return std::make_pair(lo, hi);
    };
    EXPECT_LT(extremes(easing::backIn).first, -0.09f);
    EXPECT_GT(extremes(easing::backOut).second, 1.09f);
    EXPECT_GT(extremes([](float t) { return easing::elasticOut(t); }).second, 1.3f);
    EXPECT_LT(extremes([](float t) { return easing::elasticIn(t); }).first, -0.3f);
    // With the usual damped sine, t = 0.3 gives 0.875 for a period of 0.3 and 1.125 for 0.6, so an
    // ignored period would show.
    EXPECT_NE(easing::elasticOut(0.3f, 0.3f), easing::elasticOut(0.3f, 0.6f)) << "the period matters";
    // Sine, exponential and rate curves stay inside and only rise.
    const Curve rising[] = {easing::sineInOut, easing::exponentialInOut, [](float t) { return easing::rateInOut(t, 2); }};
    for (const Curve& f : rising) {
        // Neighbouring samples include both end points, so a special case at 0 or 1 may not step
        // backwards either. Flat stretches are allowed.
        for (int i = 1; i <= 100; ++i) EXPECT_GE(f(i / 100.0f), f((i - 1) / 100.0f));
    }
}

class EaseActionsTest : public engtest::SchedulingTest {};

TEST_F(EaseActionsTest, EaseActionFollowsItsCurveAndEndsExactly) {
    struct Case {
        const char* name;
        // Receives the inner action and returns the ease around it; only the returned ease is
        // handed to runAction.
        std::function<IntervalAction*(IntervalAction*)> wrap;
        Curve curve;
    };
    const Case cases[] = {
        {"EaseSineIn", [](IntervalAction* a) { return EaseSineIn::create(a); }, easing::sineIn},
        {"EaseSineOut", [](IntervalAction* a) { return EaseSineOut::create(a); }, easing::sineOut},
        {"EaseSineInOut", [](IntervalAction* a) { return EaseSineInOut::create(a); }, easing::sineInOut},
        {"EaseExponentialIn", [](IntervalAction* a) { return EaseExponentialIn::create(a); }, easing::exponentialIn},
        {"EaseExponentialOut", [](IntervalAction* a) { return EaseExponentialOut::create(a); }, easing::exponentialOut},
        {"EaseExponentialInOut", [](IntervalAction* a) { return EaseExponentialInOut::create(a); },
         easing::exponentialInOut},
        {"EaseElasticIn", [](IntervalAction* a) { return EaseElasticIn::create(a); },
         [](float t) { return easing::elasticIn(t); }},
        {"EaseElasticOut 0.5", [](IntervalAction* a) { return EaseElasticOut::create(a, 0.5f); },
         [](float t) { return easing::elasticOut(t, 0.5f); }},
        {"EaseElasticInOut", [](IntervalAction* a) { return EaseElasticInOut::create(a); },
         [](float t) { return easing::elasticInOut(t); }},
        {"EaseBackIn", [](IntervalAction* a) { return EaseBackIn::create(a); }, easing::backIn},
        {"EaseBackOut", [](IntervalAction* a) { return EaseBackOut::create(a); }, easing::backOut},
        {"EaseBackInOut", [](IntervalAction* a) { return EaseBackInOut::create(a); }, easing::backInOut},
        {"EaseIn 2", [](IntervalAction* a) { return EaseIn::create(a, 2); },
         [](float t) { return easing::rateIn(t, 2); }},
        {"EaseOut 3", [](IntervalAction* a) { return EaseOut::create(a, 3); },
         [](float t) { return easing::rateOut(t, 3); }},
        {"EaseInOut 2", [](IntervalAction* a) { return EaseInOut::create(a, 2); },
         [](float t) { return easing::rateInOut(t, 2); }},
        {"EaseCurve", [](IntervalAction* a) { return EaseCurve::create(a, [](float t) { return t * t * t; }); },
         [](float t) { return t * t * t; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->runAction(c.wrap(MoveTo::create(0.4f, Vec2(100, 0))));
        frames(3);
        // Three of twelve frames is a progress of 0.25. EaseBackIn is then at -0.064, which puts
        // the node near x = -6.4, so the inner move must accept progress below 0.
        EXPECT_NEAR(n->position().x, 100 * c.curve(0.25f), 1e-3);
        frames(8);
        EXPECT_EQ(n->runningActionCount(), 1u);
        frames(1);
        EXPECT_EQ(n->runningActionCount(), 0u);
        // Exact even for eased moves, which relies on the curve returning exactly 1 at the end.
        EXPECT_EQ(n->position(), Vec2(100, 0));
        n->removeFromParent();
    }
}

TEST_F(EaseActionsTest, StoppingAnEaseStopsItsInnerAction) {
    Node* n = addNode();
    // This reference keeps the probe readable after stopAllActions has let the ease go.
    Retained<engtest::Probe> probe(engtest::Probe::create(0.4f));
    n->runAction(EaseSineIn::create(probe.get()));
    frames(2);
    n->stopAllActions();
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->stops, 1);
    // One update per frame stepped; stopping must not push a further one into the inner action.
    EXPECT_EQ(probe->updates.size(), 2u);
}

} // namespace
