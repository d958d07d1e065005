/*
 * Evaluates a colour ramp by sampling separate rgb and alpha tracks through one linear
 * interpolation helper, which relies on the keys being sorted by time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

namespace {
template <typename K, typename V, typename Get> V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    // Outside the keyed range the end keys hold, so t needs no clamping.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25. Keys almost on top of each other
            // yield the later one, avoiding division by a tiny span.
            float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.0f;
            return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
        }
    }
    return get(keys.back());
}
} // namespace

Gradient::Gradient(const Color& a, const Color& b) {
    colors_ = {{a, 0.0f}, {b, 1.0f}};
    alphas_ = {{a.a, 0.0f}, {b.a, 1.0f}};
}

void Gradient::SetKeys(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas) {
    // The sort is not stable, so keys sharing a time may end up in either order.
    std::sort(colors.begin(), colors.end(), [](const ColorKey& x, const ColorKey& y) { return x.time < y.time; });
    std::sort(alphas.begin(), alphas.end(), [](const AlphaKey& x, const AlphaKey& y) { return x.time < y.time; });
    colors_ = std::move(colors);
    alphas_ = std::move(alphas);
}

Color Gradient::Evaluate(float t) const {
    Vec3 rgb = Sample(colors_, t, Vec3(1.0f), [](const ColorKey& k) { return Vec3(k.color); });
    float a = Sample(alphas_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

} // namespace engine
