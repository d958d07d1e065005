// Every ease against the closed-form equations, written here independently in Robert Penner's
// (time, begin, change, duration) form and evaluated in double precision.
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using engine::Ease;
using engine::Easing;

namespace {

constexpr double kPi = 3.14159265358979323846;
// With this overshoot the in-back curve dips to about -0.1, near t = 0.42, before it rises to 1.
constexpr double kBack = 1.70158;

// b = 0, c = 1, d = 1 throughout; `t` is the normalised time.
double OutBounceRef(double t) {
    // The factor is 2.75 squared, so neighbouring arcs meet at 1: the first reaches 7.5625 * (1 /
    // 2.75)^2 = 1, and the second starts at u = -0.5 / 2.75, which gives 0.25 + 0.75 = 1. `peak`
    // is the value at the arc's vertex, its lowest point.
    auto arc = [](double u, double peak) { return 7.5625 * u * u + peak; };
    if (t < 1 / 2.75) return arc(t, 0);
    if (t < 2 / 2.75) return arc(t - 1.5 / 2.75, 0.75);
    if (t < 2.5 / 2.75) return arc(t - 2.25 / 2.75, 0.9375);
    return arc(t - 2.625 / 2.75, 0.984375);
}

/// Penner's elastic with amplitude a and period p (a < 1 is raised to 1 with s = p / 4).
double ElasticS(double& a, double p) {
    // Below 1 the asin further down would get an argument above 1 and return NaN. Since `a` is a
    // reference, the raised amplitude also reaches the caller's formula, so this has to run before
    // the caller uses `a`.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    // Chooses the phase shift at which the sine starts at -1 / a, so the curve meets its end
    // value. An amplitude of 1 gives p / 4, as above; an amplitude of 2 gives p / 12.
    return p / (2 * kPi) * std::asin(1 / a);
}
double InElasticRef(double t, double a, double p) {
    // The formula does not reach 0 by itself: with a = 1 and p = 0.3 it leaves about -0.0005 at t
    // = 0, which is outside the 1e-5 tolerance.
    if (t == 0) return 0;
    if (t == 1) return 1;
    double s = ElasticS(a, p);
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}
double OutElasticRef(double t, double a, double p) {
    if (t == 0) return 0;
    // Here the far end needs the exact value, because the decaying sine still leaves about 0.0005
    // above 1.
    if (t == 1) return 1;
    double s = ElasticS(a, p);
    return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}
double InOutElasticRef(double t, double a, double p) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    double s = ElasticS(a, p);
    // Maps time to -1..1, so that the sign picks the half: growing before the middle, decaying
    // after it. At t = 0.5 the second formula gives -1 * 0.5 + 1 = 0.5, where the halves join.
    t = t * 2 - 1;
    if (t < 0) return -0.5 * (a * std::pow(2, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5 + 1;
}

struct EaseCase {
    const char* name;
    Ease ease;
    std::function<double(double)> reference;
};

std::vector<EaseCase> Cases() {
    using std::pow;
    using std::sqrt;
    // In the in-out entries, `(t *= 2) < 1` doubles the lambda's own copy of the time, and that
    // happens before either branch is evaluated, so both branches see the doubled value. InOutQuad
    // at 0.75 works with 1.5 and gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
    return {
        {"Linear", Ease::Linear, [](double t) { return t; }},
        {"InSine", Ease::InSine, [](double t) { return -std::cos(t * kPi / 2) + 1; }},
        {"OutSine", Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
        {"InOutSine", Ease::InOutSine, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
        {"InQuad", Ease::InQuad, [](double t) { return t * t; }},
        {"OutQuad", Ease::OutQuad, [](double t) { return -t * (t - 2); }},
        {"InOutQuad", Ease::InOutQuad,
         [](double t) { return (t *= 2) < 1 ? 0.5 * t * t : -0.5 * ((t - 1) * (t - 3) - 1); }},
        {"InCubic", Ease::InCubic, [](double t) { return t * t * t; }},
        {"OutCubic", Ease::OutCubic, [](double t) { return pow(t - 1, 3) + 1; }},
        {"InOutCubic", Ease::InOutCubic,
         [](double t) { return (t *= 2) < 1 ? 0.5 * t * t * t : 0.5 * (pow(t - 2, 3) + 2); }},
        {"InQuart", Ease::InQuart, [](double t) { return pow(t, 4); }},
        {"OutQuart", Ease::OutQuart, [](double t) { return -(pow(t - 1, 4) - 1); }},
        {"InOutQuart", Ease::InOutQuart,
         [](double t) { return (t *= 2) < 1 ? 0.5 * pow(t, 4) : -0.5 * (pow(t - 2, 4) - 2); }},
        {"InQuint", Ease::InQuint, [](double t) { return pow(t, 5); }},
        {"OutQuint", Ease::OutQuint, [](double t) { return pow(t - 1, 5) + 1; }},
        {"InOutQuint", Ease::InOutQuint,
         [](double t) { return (t *= 2) < 1 ? 0.5 * pow(t, 5) : 0.5 * (pow(t - 2, 5) + 2); }},
        {"InExpo", Ease::InExpo, [](double t) { return t == 0 ? 0 : pow(2, 10 * (t - 1)); }},
        {"OutExpo", Ease::OutExpo, [](double t) { return t == 1 ? 1 : -pow(2, -10 * t) + 1; }},
        {"InOutExpo", Ease::InOutExpo,
         [](double t) {
             // A power of two never becomes 0, so without this the ends would be about 0.0005 and
             // 0.9995.
             if (t == 0 || t == 1) return t;
             return (t *= 2) < 1 ? 0.5 * pow(2, 10 * (t - 1)) : 0.5 * (-pow(2, -10 * (t - 1)) + 2);
         }},
        {"InCirc", Ease::InCirc, [](double t) { return -(sqrt(1 - t * t) - 1); }},
        {"OutCirc", Ease::OutCirc, [](double t) { return sqrt(1 - (t - 1) * (t - 1)); }},
        {"InOutCirc", Ease::InOutCirc,
         [](double t) {
             return (t *= 2) < 1 ? -0.5 * (sqrt(1 - t * t) - 1) : 0.5 * (sqrt(1 - (t - 2) * (t - 2)) + 1);
         }},
        {"InElastic", Ease::InElastic, [](double t) { return InElasticRef(t, 1, 0.3); }},
        {"OutElastic", Ease::OutElastic, [](double t) { return OutElasticRef(t, 1, 0.3); }},
        {"InOutElastic", Ease::InOutElastic, [](double t) { return InOutElasticRef(t, 1, 0.3 * 1.5); }},
        {"InBack", Ease::InBack, [](double t) { return t * t * ((kBack + 1) * t - kBack); }},
        {"OutBack", Ease::OutBack,
         [](double t) { return (t - 1) * (t - 1) * ((kBack + 1) * (t - 1) + kBack) + 1; }},
        {"InOutBack", Ease::InOutBack,
         [](double t) {
             // Each half of the curve covers half the height, which would also halve the dip. The
             // larger overshoot brings it back to about 0.1 below 0 and above 1.
             double s = kBack * 1.525;
             if ((t *= 2) < 1) return 0.5 * (t * t * ((s + 1) * t - s));
             // The second half runs from -1 to 0, measured back from the end, so the last term
             // vanishes at t = 1 and the result is exactly 1.
             t -= 2;
             return 0.5 * (t * t * ((s + 1) * t + s) + 2);
         }},
        {"InBounce", Ease::InBounce, [](double t) { return 1 - OutBounceRef(1 - t); }},
        {"OutBounce", Ease::OutBounce, [](double t) { return OutBounceRef(t); }},
        {"InOutBounce", Ease::InOutBounce,
         [](double t) {
             // The first half is the mirrored bounce and the second the plain one, each squeezed
             // into half the time and height. At 0.25 the first gives (1 - 0.765625) * 0.5 =
             // 0.1171875.
             return t < 0.5 ? (1 - OutBounceRef(1 - 2 * t)) * 0.5 : OutBounceRef(2 * t - 1) * 0.5 + 0.5;
         }},
    };
}

TEST(Easing, EveryEaseMatchesItsClosedForm) {
    for (const EaseCase& c : Cases()) {
        // These times are exact in binary, so the cast to float loses nothing and both sides
        // evaluate the same moment.
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            EXPECT_NEAR(Easing::Evaluate(c.ease, static_cast<float>(t)), c.reference(t), 1e-5)
                << c.name << " at t = " << t;
        }
    }
}

TEST(Easing, ParametersChangeBackAndElastic) {
    // A larger overshoot dips further below 0 early in an in-back.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.25f, 3.0f, 0.0f), Easing::Evaluate(Ease::InBack, 0.25f));
    for (double t : {0.25, 0.5, 0.75}) {
        // With an overshoot of 3 the closed form is t^2 * (4t - 3), for example 0.0625 * -2 =
        // -0.125 at 0.25. The default gives about -0.064 there.
        EXPECT_NEAR(Easing::Evaluate(Ease::InBack, static_cast<float>(t), 3.0f, 0.0f), t * t * (4 * t - 3),
                    1e-5);
        // An amplitude above 1 takes the asin branch of ElasticS, which the table's cases with
        // amplitude 1 reach only at the value where it equals p / 4.
        EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, static_cast<float>(t), 2.0f, 0.5f),
                    OutElasticRef(t, 2, 0.5), 1e-5);
        EXPECT_NEAR(Easing::Evaluate(Ease::InElastic, static_cast<float>(t), 1.5f, 0.4f),
                    InElasticRef(t, 1.5, 0.4), 1e-5);
    }
}

TEST(Easing, TimeOutsideTheUnitRangeIsClamped) {
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, -1.0f), 0.0f);
    // Without the clamp the parabola would be back at 0 by t = 2, so this tells a held end value
    // from a continued curve.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 2.0f), 1.0f);
}

TEST(Easing, FlashRisesAndFallsPerFlash) {
    // Three flashes: up over the first third, down over the second, up again; ends at 1.
    struct Row {
        float t, expected;
    };
    // The third row sits just past the first peak, inside the second step, where the value has
    // fallen by about 3 * 0.0001, well within the tolerance. The times 1/6, 1/2 and 5/6 are the
    // middles of the three steps.
    for (Row r : {Row{0.0f, 0.0f}, Row{1.0f / 6, 0.5f}, Row{1.0f / 3 + 1e-4f, 1.0f}, Row{0.5f, 0.5f},
                  Row{5.0f / 6, 0.5f}, Row{1.0f, 1.0f}})
        EXPECT_NEAR(Easing::Evaluate(Ease::Flash, r.t, 3.0f, 0.0f), r.expected, 1e-3) << "t = " << r.t;
    // An even count ends back at 0; in-flash starts each step slowly.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Flash, 1.0f, 2.0f, 0.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InFlash, 0.25f, 2.0f, 0.0f), 0.25f, 1e-5); // (0.5)^2
    // Positive power fades the later flashes towards the final value.
    EXPECT_LT(Easing::Evaluate(Ease::Flash, 0.5f, 3.0f, 1.0f), 1.0f);
    // Without power the middle of three flashes is 0.5, as in the table above; with it the value
    // must lie strictly between that and 1.
    EXPECT_GT(Easing::Evaluate(Ease::Flash, 0.5f, 3.0f, 1.0f),
              Easing::Evaluate(Ease::Flash, 0.5f, 3.0f, 0.0f));
}

TEST(AnimationCurve, HermiteBetweenKeysFlatOutside) {
    engine::AnimationCurve linear = engine::AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 2.0f);
    // Outside the keys the nearest key's value holds; continuing the slope of 2 would give -2 here
    // and 6 at time 3.
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 4.0f);
    // Flat tangents: smoothstep 3u^2 - 2u^3.
    engine::AnimationCurve s = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.25f), 3 * 0.0625 - 2 * 0.015625, 1e-6);
    // Keys added out of order are kept sorted.
    engine::AnimationCurve c;
    c.AddKey(1.0f, 10.0f);
    c.AddKey(0.0f, 0.0f);
    c.AddKey(0.5f, 8.0f);
    // Asserted rather than expected, because the next line indexes into the keys.
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 8.0f);
    EXPECT_FLOAT_EQ(c.duration(), 1.0f);
}

} // namespace
