/*
 * Keeps keys sorted by time and finds a value by walking to the first key at or after `t`.
 */
#include "engine/render/FloatCurve.h"

#include <algorithm>

namespace engine {

FloatCurve::FloatCurve(std::vector<Key> keys) { SetKeys(std::move(keys)); }

void FloatCurve::SetKeys(std::vector<Key> keys) {
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

float FloatCurve::Evaluate(float t) const {
    if (keys_.empty()) return 1.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].time) {
            float span = keys_[i].time - keys_[i - 1].time;
            // Keys at practically the same time make a step to the later value instead of a
            // division by zero.
            float f = span > 1e-6f ? (t - keys_[i - 1].time) / span : 1.0f;
            return keys_[i - 1].value + (keys_[i].value - keys_[i - 1].value) * f;
        }
    }
    return keys_.back().value;
}

} // namespace engine
