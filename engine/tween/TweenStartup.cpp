/*
 * Settles what a tween runs between, once, the first time it plays. Startup reads the current
 * value if no start was given, resolves relative ends and stores the change for the tween's mode.
 * Only then can a speed become a duration, because Distance measures the stored change. Shakes get
 * their random way points last.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

#include <cmath>

// TweenManager: a tween's start values, read when it first plays.

namespace engine::detail {

namespace {

/// Shortest signed turn in degrees, in (-180, 180].
float Wrap180(float degrees) {
    // fmod keeps the sign of its input, so a result can lie on either side of zero: 270 becomes
    // -90, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

/// Length of a change, for speed-based durations (degrees for rotations).
float Distance(const TweenRecord& r) {
    switch (r.mode) {
    case TweenMode::Rotate:
        return glm::length(Xyz(r.change));
    case TweenMode::Value:
        switch (r.kind) {
        case ValueKind::Float:
        case ValueKind::Int:
            return std::fabs(r.change.x);
        case ValueKind::Vec2:
            return glm::length(Vec2(r.change.x, r.change.y));
        case ValueKind::Vec3:
            return glm::length(Xyz(r.change));
        case ValueKind::Vec4:
            return glm::length(r.change);
        case ValueKind::Quat:
            // The difference of two quaternions' components is no angle, so the turn is measured
            // between the two ends.
            return Quaternion::Angle(ToQuat(r.start), ToQuat(r.end));
        }
        return 0.0f;
    default:
        return glm::length(Xyz(r.change));
    }
}

} // namespace

// Sequences and records without an accessor have no value to read and succeed at once; a failed
// read returns false.
bool TweenManager::Startup(TweenRecord& r) {
    if (r.startupDone) return true;
    r.startupDone = true;
    if (r.mode == TweenMode::Sequence || !r.accessor) return true;

    Vec4 current;
    if (!r.startSet && !Read(r, current)) return false;
    switch (r.mode) {
    case TweenMode::Value:
        if (!r.startSet) {
            r.start = current;
            if (r.relative) {
                // Rotations combine by multiplying, start first; other kinds add: start 2 with a
                // relative end of 3 gives end 5 and change 3.
                if (r.kind == ValueKind::Quat)
                    r.end = FromQuat(ToQuat(r.start) * ToQuat(r.end));
                else
                    r.end = r.start + r.end;
            }
        }
        r.change = r.end - r.start;
        break;
    case TweenMode::Rotate: {
        if (r.startSet) {
            r.start = FromQuat(Quaternion::Euler(Xyz(r.aux)));
        } else {
            r.start = current;
            // For rotations `aux` holds the start as Euler degrees, beside the quaternion in
            // `start`.
            r.aux = Pack3(Quaternion::EulerAngles(ToQuat(current)));
            // In the axis-add modes `end` is already an amount to turn, so the start is not added.
            bool adds = r.rotateMode == RotateMode::WorldAxisAdd || r.rotateMode == RotateMode::LocalAxisAdd;
            if (r.relative && !adds) r.end = r.aux + r.end;
        }
        if (r.rotateMode == RotateMode::Fast || r.rotateMode == RotateMode::FastBeyond360) {
            // From 350 to 10 degrees the change is -340; Fast wraps it to a 20 degree turn,
            // FastBeyond360 keeps the long way.
            r.change = r.end - r.aux;
            if (r.rotateMode == RotateMode::Fast)
                r.change = {Wrap180(r.change.x), Wrap180(r.change.y), Wrap180(r.change.z), 0.0f};
        } else {
            r.change = r.end;
        }
        break;
    }
    case TweenMode::Blend:
        r.change = r.end;
        r.blendLast = Vec4(0.0f);
        break;
    case TweenMode::Jump:
        if (!r.startSet) {
            r.start = current;
            if (r.relative) r.end = r.start + r.end;
        }
        r.change = r.end - r.start;
        break;
    case TweenMode::Punch:
    case TweenMode::Shake:
        r.start = current;
        break;
    case TweenMode::Sequence:
        break;
    }
    if (r.speedBased) {
        // Until here `duration` holds units per second: a distance of 10 at speed 5 becomes 2
        // seconds.
        float speed = r.duration;
        if (speed <= 0.0f) Log::Warning("tween: speed {} is not positive; the tween ends at once", speed);
        r.duration = speed > 0.0f ? TweenManager::CheckedSeconds(Distance(r) / speed, "duration at that speed") : 0.0f;
    }
    if (r.mode == TweenMode::Shake) BuildShakePath(r);
    return true;
}

void TweenManager::BuildShakePath(TweenRecord& r) {
    int n = PathPoints(r);
    r.path.resize(static_cast<size_t>(n));
    Vec3 dir = Random::onUnitSphere();
    Vec3 strength = Xyz(r.aux);
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            // Roughly opposite the last way point, turned by up to `randomness` degrees.
            // Drawn one by one (axis, then angle): draws inside one argument list come in any order.
            const Vec3 axis = Random::onUnitSphere();
            const float angle = Random::Range(-r.randomness, r.randomness);
            Quat turn = Quaternion::AngleAxis(angle, axis);
            dir = Mathf::Normalized(turn * -dir);
        }
        // With fade-out and four points the strengths are 1, 0.75, 0.5 and 0.25. Strength
        // multiplies by axis, so a zero keeps that axis still.
        float decay = r.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        r.path[static_cast<size_t>(k)] = dir * strength * decay;
    }
}

} // namespace engine::detail
