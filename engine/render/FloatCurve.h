#pragma once
#include <vector>

namespace engine {

/// A number over time from keys (time, value) joined linearly; flat before the first key and after
/// the last. With no keys it reads 1.
class FloatCurve {
public:
    struct Key {
        float time;
        float value;
    };
    FloatCurve() = default;
    explicit FloatCurve(std::vector<Key> keys);
    static FloatCurve Constant(float v) { return FloatCurve({{0.0f, v}}); }
    static FloatCurve Linear(float from, float to) { return FloatCurve({{0.0f, from}, {1.0f, to}}); }

    void SetKeys(std::vector<Key> keys);
    const std::vector<Key>& keys() const { return keys_; }
    float Evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

} // namespace engine
