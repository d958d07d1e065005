#pragma once
#include "engine/core/MathTypes.h"

#include <vector>

namespace engine {

/// A colour ramp over t in [0, 1]: colour keys (rgb) and alpha keys, each sorted by time, blended
/// linearly. With no keys it reads white.
class Gradient {
public:
    struct ColorKey {
        Color color;
        float time;
    };
    struct AlphaKey {
        float alpha;
        float time;
    };

    Gradient() = default;
    /// From `a` at t = 0 to `b` at t = 1, alpha included.
    Gradient(const Color& a, const Color& b);

    void SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    const std::vector<ColorKey>& colorKeys() const { return colors_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas_; }
    Color Evaluate(float t) const;

private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};

} // namespace engine
