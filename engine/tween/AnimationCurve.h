#pragma once
#include <initializer_list>
#include <vector>

namespace engine {

/// One key of a curve: `time` and `value`, with the slopes (value per unit of time) entering and
/// leaving the key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// A curve through key frames, cubic Hermite between neighbouring keys and flat outside them.
/// As a tween ease it is read over [0, time of its last key].
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat tangents at both ends: a smooth S between the two keys.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// Adds a key, keeping time order. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    /// An empty curve reads 0.
    float Evaluate(float time) const;
    /// Time of the last key (0 when empty).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
