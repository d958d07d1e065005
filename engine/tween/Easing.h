#pragma once

namespace engine {

/// Easing curves of a tween: how the normalised time t in [0, 1] maps to the fraction of the
/// change applied. Back and elastic may leave [0, 1] in between; every ease except the flash
/// family with an even number of flashes maps 0 to 0 and 1 to 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    /// `flashes` rises and falls of equal length (the first parameter, default 1); the second
    /// parameter in [-1, 1] fades the flashes towards the end (> 0) or grows them (< 0).
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    /// Set by SetEase(curve) or SetEase(function); evaluating it directly gives linear.
    Custom,
};

/// A custom ease: normalised time in, eased fraction out.
using EaseFunction = float (*)(float t);

/// Closed-form easing equations.
class Easing {
public:
    /// Back overshoot used when none is given.
    static constexpr float kDefaultOvershoot = 1.70158f;
    /// Elastic amplitude (in units of the change) and period (in units of the duration; 0 picks
    /// 0.3, or 0.45 for in-out) used when none are given.
    static constexpr float kDefaultAmplitude = 1.0f;
    static constexpr float kDefaultPeriod = 0.0f;

    /// The first ease parameter an ease uses when none is given: back overshoot, elastic
    /// amplitude or flash count.
    static float DefaultParameter(Ease ease);
    /// `t` is clamped to [0, 1]. `overshootOrAmplitude`: back overshoot, elastic amplitude or
    /// flash count; `period`: elastic period or flash power.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);
    static float Evaluate(Ease ease, float t) {
        return Evaluate(ease, t, DefaultParameter(ease), kDefaultPeriod);
    }
};

} // namespace engine
