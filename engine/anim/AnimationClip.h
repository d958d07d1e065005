#pragma once
#include "engine/core/MathTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A named moment of a clip, raised by the Animator when playback passes `time` (seconds).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

/// Keyframed motion of named bones, made in code. Keys are offsets from the rig's rest pose:
/// rotations in Euler degrees (Z, X, Y order) applied after the rest rotation, positions added to
/// the rest position, scales multiplying it. Keys join with Catmull-Rom curves; a looping clip
/// wraps from its last key back to its first over the remaining time. Shared by std::shared_ptr and
/// kept for the run.
class AnimationClip {
public:
    struct Key {
        float time;
        Vec3 value;
    };
    struct Track {
        std::string bone;
        std::vector<Key> rotation;
        std::vector<Key> position;
        std::vector<Key> scale;
    };
    /// Which channels a track drives (bits).
    enum Channel : uint8_t { kRotation = 1, kPosition = 2, kScale = 4 };

    AnimationClip(std::string name, float length, bool loop = true);

    const std::string& name() const { return name_; }
    /// Seconds.
    float length() const { return length_; }
    bool isLooping() const { return loop_; }
    void SetLooping(bool loop) { loop_ = loop; }

    /// Adds a key (kept sorted by time). Returns the clip for chaining.
    AnimationClip& Rotate(std::string_view bone, float time, const Vec3& eulerDegrees);
    AnimationClip& Move(std::string_view bone, float time, const Vec3& offset);
    AnimationClip& Scale(std::string_view bone, float time, const Vec3& scale);
    AnimationClip& AddEvent(float time, std::string name, int intParameter = 0);

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    /// Clip time for a playback time: wrapped when looping, held at the end otherwise.
    float LocalTime(float t) const;
    /// The track's pose at clip time `t`; returns the channels it drives.
    uint8_t Sample(size_t track, float t, Quat& rotation, Vec3& position, Vec3& scale) const;

private:
    Track& TrackFor(std::string_view bone);
    Vec3 Evaluate(const std::vector<Key>& keys, float t) const;

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

} // namespace engine
