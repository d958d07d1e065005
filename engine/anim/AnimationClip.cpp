/*
 * Builds bone tracks from keys and turns a clip time into offsets from rest. Rotate, Move and
 * Scale find or make the bone's track and insert a key in time order. To play, a caller folds its
 * running time with LocalTime and passes the result to Sample, which runs Evaluate on each channel
 * that has keys. Evaluate wraps by one length at most, so it relies on that folded time.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
void Insert(std::vector<AnimationClip::Key>& keys, float t, const Vec3& v) {
    auto it = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const AnimationClip::Key& k, float x) { return k.time < x; });
    // A key already at this time is overwritten, so setting the same time twice leaves one key.
    if (it != keys.end() && std::abs(it->time - t) < 1e-6f) it->value = v;
    else keys.insert(it, {t, v});
}

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    // Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes, so the curve can swing
    // past its keys.
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
} // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {
    if (length_ <= 0.0f) {
        Log::Warning("clip {}: length {} must be positive; using 1 s", name_, length_);
        length_ = 1.0f;
    }
}

AnimationClip::Track& AnimationClip::TrackFor(std::string_view bone) {
    for (Track& t : tracks_)
        if (t.bone == bone) return t;
    // Appending keeps the indexes of earlier tracks, which Animator relies on once bound, but it
    // may move the tracks in memory, so don't hold the returned reference across calls.
    tracks_.push_back({std::string(bone), {}, {}, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::Rotate(std::string_view bone, float time, const Vec3& euler) {
    Insert(TrackFor(bone).rotation, std::clamp(time, 0.0f, length_), euler);
    return *this;
}

AnimationClip& AnimationClip::Move(std::string_view bone, float time, const Vec3& offset) {
    Insert(TrackFor(bone).position, std::clamp(time, 0.0f, length_), offset);
    return *this;
}

AnimationClip& AnimationClip::Scale(std::string_view bone, float time, const Vec3& scale) {
    Insert(TrackFor(bone).scale, std::clamp(time, 0.0f, length_), scale);
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string name, int intParameter) {
    AnimationEvent e;
    e.time = std::clamp(time, 0.0f, length_);
    e.name = std::move(name);
    e.intParameter = intParameter;
    // Events with equal times stay in the order they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float x, const AnimationEvent& ev) { return x < ev.time; });
    events_.insert(it, std::move(e));
    return *this;
}

float AnimationClip::LocalTime(float t) const {
    if (loop_) {
        float r = std::fmod(t, length_);
        // fmod keeps the sign: -0.25 in a 1 s clip gives 0.75.
        return r < 0.0f ? r + length_ : r;
    }
    return std::clamp(t, 0.0f, length_);
}

Vec3 AnimationClip::Evaluate(const std::vector<Key>& k, float t) const {
    const size_t n = k.size();
    if (n == 1) return k[0].value;
    // Segment [i, i+1]; a looping clip also has the wrap segment from the last key to the first.
    if (!loop_) {
        if (t <= k.front().time) return k.front().value;
        if (t >= k.back().time) return k.back().value;
    }
    size_t i = 0;
    float t0, t1;
    if (t < k.front().time || t >= k.back().time) {
        i = n - 1;
        t0 = k.back().time;
        t1 = k.front().time + length_;
        // With keys at 0.2 and 0.8 in a 1 s clip, t = 0.1 becomes 1.1 in the segment from 0.8 to
        // 1.2, so u is 0.75.
        if (t < k.front().time) t += length_;
    } else {
        while (i + 1 < n && k[i + 1].time <= t) ++i;
        t0 = k[i].time;
        t1 = k[i + 1].time;
    }
    auto at = [&](long j) -> const Vec3& {
        if (loop_) return k[static_cast<size_t>((j % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))].value;
        return k[static_cast<size_t>(std::clamp(j, 0L, static_cast<long>(n) - 1))].value;
    };
    const long li = static_cast<long>(i);
    float u = t1 - t0 > 1e-6f ? (t - t0) / (t1 - t0) : 0.0f;
    return CatmullRom(at(li - 1), at(li), at(li + 1), at(li + 2), std::clamp(u, 0.0f, 1.0f));
}

uint8_t AnimationClip::Sample(size_t track, float t, Quat& rotation, Vec3& position, Vec3& scale) const {
    const Track& tr = tracks_[track];
    uint8_t mask = 0;
    if (!tr.rotation.empty()) {
        // Keys are joined as Euler numbers and only then made into a rotation, so 0 to 360 is a
        // full turn and not a standstill. Channels without keys leave their output untouched.
        rotation = Quaternion::Euler(Evaluate(tr.rotation, t));
        mask |= kRotation;
    }
    if (!tr.position.empty()) {
        position = Evaluate(tr.position, t);
        mask |= kPosition;
    }
    if (!tr.scale.empty()) {
        scale = Evaluate(tr.scale, t);
        mask |= kScale;
    }
    return mask;
}

} // namespace engine
