/*
 * Computes the eased fraction for a normalised time. Evaluate clamps the time and switches on the
 * ease: simple curves are worked out in place, while bounce, elastic and flash go to the local
 * helpers. The arguments `k` and `period` change meaning with the ease. Nothing is stored between
 * calls, so a result depends on the arguments alone.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal steepness joined end to end. As n is d squared, the first reaches 1 at t
// = 1 / d; the later ones are shifted to their own lowest points, at heights 0.75, 0.9375 and
// 0.984375. For t = 0.5 the second applies: t becomes about -0.0455 and the result about 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// Offset of the sine inside the elastic equations; an amplitude below 1 cannot reach the end
/// value and is raised to 1, as in the original equations.
float ElasticPhase(float& amplitude, float period) {
    // `amplitude` is a reference so that the raised value also reaches the caller's formula. For
    // amplitude 1 the general line gives period / 4 as well, since asin(1) is a quarter turn.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

float InElastic(float t, float a, float p) {
    // The ends are returned directly because the decaying power of two is still about 0.001 at the
    // far end, not 0.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.3f;
    float s = ElasticPhase(a, p);
    float u = t - 1.0f;
    // At u = 0 the sine equals -1 / a, so the phase shift is what brings the curve to 1.
    return -(a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.3f;
    float s = ElasticPhase(a, p);
    // The swing around the end value halves every tenth of the duration.
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (p <= 0.0f) p = 0.3f * 1.5f;
    float s = ElasticPhase(a, p);
    // u runs from -1 to 1, and both halves give 0.5 where they meet at u = 0.
    float u = t * 2.0f - 1.0f;
    if (u < 0.0f) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / p));
    return a * std::exp2(-10.0f * u) * std::sin((u - s) * kTwoPi / p) * 0.5f + 1.0f;
}

/// Shape of one flash step, rising from 0 to 1 over u in [0, 1].
float FlashShape(Ease ease, float u) {
    switch (ease) {
    case Ease::InFlash:
        return u * u;
    case Ease::OutFlash:
        return u * (2.0f - u);
    case Ease::InOutFlash:
        return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
    default:
        return u;
    }
}

/// Rises on even steps and falls on odd ones, so an odd count ends at 1 and an even one at 0.
/// `power` scales each step's swing around that final value.
float Flash(Ease ease, float t, float count, float power) {
    // Rounded to a whole number of at least 1: 2.6 becomes 3, and 0 becomes 1.
    int n = std::max(1, static_cast<int>(std::lround(count)));
    float final = (n % 2 == 1) ? 1.0f : 0.0f;
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return final;
    float scaled = t * static_cast<float>(n);
    // Rounding can bring `scaled` up to n when t is just below 1; the cap keeps it in the last
    // step.
    int step = std::min(static_cast<int>(scaled), n - 1);
    float s = FlashShape(ease, scaled - static_cast<float>(step));
    float v = (step % 2 == 0) ? s : 1.0f - s;
    power = std::clamp(power, -1.0f, 1.0f);
    float progress = static_cast<float>(step) / static_cast<float>(n);
    // The weight is fixed within a step. With 4 steps, power 1 gives 1, 0.75, 0.5 and 0.25, and
    // power -1 gives 0, 0.25, 0.5 and 0.75.
    float weight = power >= 0.0f ? 1.0f - power * progress : 1.0f + power * (1.0f - progress);
    // For Ease::Flash with count 4, t = 0.3 and power 0.5: step 1 falls, v is 0.8, the weight is
    // 0.875 and the result is 0.7.
    return final + (v - final) * weight;
}
} // namespace

float Easing::DefaultParameter(Ease ease) {
    switch (ease) {
    case Ease::InBack:
    case Ease::OutBack:
    case Ease::InOutBack:
        return kDefaultOvershoot;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return 1.0f;
    default:
        // Eases that take no parameter land here too, and Evaluate ignores `k` for them.
        return kDefaultAmplitude;
    }
}

float Easing::Evaluate(Ease ease, float t, float k, float period) {
    // Also keeps the square roots of the circular eases from getting a negative number.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
    case Ease::Custom:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        // u runs from -1 to 0 over the second half, so both halves meet at 0.5.
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Ease::InExpo:
        // The power of two is still about 0.001 at t = 0, so the start is set to 0; OutExpo sets
        // its end for the same reason.
        return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic:
        return InElastic(t, k, period);
    case Ease::OutElastic:
        return OutElastic(t, k, period);
    case Ease::InOutElastic:
        return InOutElastic(t, k, period);
    case Ease::InBack:
        // Negative while t is below k / (k + 1), about 0.63 for the default overshoot; t = 0.3
        // gives about -0.08.
        return t * t * ((k + 1.0f) * t - k);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((k + 1.0f) * u + k) + 1.0f;
    }
    case Ease::InOutBack: {
        // Each half is scaled by 0.5, which would halve the overshoot as well. The larger factor
        // makes up for that, so the default still dips about 0.1 below 0.
        float s = k * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
        u -= 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce:
        // OutBounce run backwards and turned upside down.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
        return Flash(ease, t, k, period);
    }
    // Reached only by a value that is none of the enumerators.
    return t;
}

} // namespace engine
