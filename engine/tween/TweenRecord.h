#pragma once
// Internal to engine/tween: the pooled state behind a Tween or Sequence handle.
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::detail {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
/// Bytes of accessor data a tweener stores inline.
inline constexpr size_t kAccessorDataSize = 80;

enum class RecordState : uint8_t { Free, Alive, Dead };

/// How a tweener turns its eased fraction into a value.
enum class TweenMode : uint8_t {
    Value,    ///< start + change * e (quaternions slerp)
    Rotate,   ///< Euler rotation in one of the RotateModes
    Blend,    ///< adds the step's change to whatever the value is now
    Jump,     ///< straight line plus `jumps` parabolic hops of height `power`
    Punch,    ///< damped back-and-forth offset from the start value
    Shake,    ///< random offsets around the start value
    Sequence, ///< drives nested tweens and callbacks
};

/// A step of a sequence: a nested tween, or a callback when `child` is kNoIndex.
struct SequenceItem {
    float start = 0.0f;
    float length = 0.0f;
    uint32_t child = kNoIndex;
    TweenCallback callback;
};

/// Fields are ordered so that an update reads the first few cache lines only.
struct TweenRecord {
    // ---- identity ----
    uint32_t index = 0;
    uint32_t generation = 1;
    RecordState state = RecordState::Free;
    TweenMode mode = TweenMode::Value;
    ValueKind kind = ValueKind::Float;
    RotateMode rotateMode = RotateMode::Fast;
    /// Owning sequence, or kNoIndex for a root tween.
    uint32_t parent = kNoIndex;

    // ---- settings ----
    float duration = 0.0f; ///< one loop, seconds (speed-based: units per second until startup)
    float delay = 0.0f;
    float timeScale = 1.0f;
    int loops = 1; ///< -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float easeParam = 1.0f;  ///< overshoot, amplitude or flash count
    float easePeriod = 0.0f; ///< elastic period or flash power
    EaseFunction easeFunction = nullptr;
    std::shared_ptr<const AnimationCurve> easeCurve;
    bool ignoreTimeScale = false;
    bool speedBased = false;
    bool relative = false;
    bool autoKill = true;
    bool snapping = false;
    bool isFrom = false;
    bool startSet = false;  ///< From() already fixed the start value
    bool localAxes = false; ///< Blend rotation about the object's own axes

    // ---- playback state ----
    bool playing = true;
    bool delayDone = false;
    bool playedOnce = false; ///< OnStart fired
    bool onPlayPending = true;
    bool startupDone = false; ///< start values captured
    bool isComplete = false;
    bool killAfterComplete = false;
    bool completing = false; ///< OnComplete is due in the goto running now
    uint32_t gotoSerial = 0; ///< bumped by every goto, so an outer one sees a nested one took over
    bool targetLost = false; ///< nested tween whose linked object is gone
    float elapsedDelay = 0.0f;
    float position = 0.0f; ///< inside the current loop, [0, duration]
    int completedLoops = 0;
    int incrementLoops = 0; ///< loops already added to an incremental tween's values

    // ---- lifetime ----
    ObjectHandle link;
    bool linked = false;

    // ---- tweener values (everything above and the next block is read on every update) ----
    const TweenAccessor* accessor = nullptr;
    alignas(16) unsigned char data[kAccessorDataSize];
    Vec4 start{0.0f};
    Vec4 change{0.0f};
    TweenCallback onUpdate;

    // ---- read less often ----
    TweenKey id;
    const void* target = nullptr;
    Vec4 end{0.0f};
    Vec4 aux{0.0f};       ///< Rotate: start Euler angles. Punch/Shake: strength. Jump: (power, jumps)
    Vec4 blendLast{0.0f}; ///< Blend: offset already applied
    int vibrato = 10;
    float elasticity = 1.0f;  ///< Punch: 1 swings as far back as forth, 0 never passes the start
    float randomness = 90.0f; ///< Shake: degrees each way point may turn from the last one's opposite
    bool fadeOut = true;
    std::vector<Vec3> path; ///< Shake way points (capacity kept across reuse)

    // ---- sequence ----
    std::vector<SequenceItem> items; ///< sorted by start, insertion order among equals
    float lastStart = 0.0f;          ///< where Join puts the next item
    float head = -1.0f;              ///< timeline position applied last; -1 before the first pass

    // ---- callbacks ----
    TweenCallback onStart, onPlay, onPause, onStepComplete, onComplete, onKill, onRewind;

    bool IsRoot() const { return parent == kNoIndex; }
};

// Shorthands of the manager's sources for the four floats a record carries.
inline Vec3 Xyz(const Vec4& v) {
    return {v.x, v.y, v.z};
}
inline Vec4 Pack3(const Vec3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
inline Quat ToQuat(const Vec4& v) {
    return TweenValue<Quat>::Unpack(v);
}
inline Vec4 FromQuat(const Quat& q) {
    return TweenValue<Quat>::Pack(q);
}

/// Way points of a punch or shake over its duration: `vibrato` per second, at least 2.
inline int PathPoints(const TweenRecord& r) {
    constexpr double kMaxPoints = 10000; // a longer shake reuses its way points' rhythm well enough
    return std::max(2, static_cast<int>(std::min(kMaxPoints, std::round(static_cast<double>(r.vibrato) * r.duration))));
}

} // namespace engine::detail
