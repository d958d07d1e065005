#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <limits>

namespace engine {

class Camera;
class CameraTargetGroup;

/// A virtual camera: each LateUpdate it moves towards the followed target (a target group's
/// weighted centre, or a single transform) plus followOffset, each axis easing in about `damping`
/// seconds, and drives a Camera with that pose plus Perlin shake. The shake moves the camera by up
/// to noiseAmplitude metres and noiseAngle degrees per axis, times amplitudeGain (0: still), at
/// noiseFrequency Hz times frequencyGain. The rig's own transform keeps the calm pose; the camera
/// (another object, or this one) gets the shaken one. Scaled time unless ignoreTimeScale.
class CameraRig : public Behaviour {
public:
    CameraTargetGroup* followGroup() const;
    void SetFollowGroup(CameraTargetGroup* group);
    /// Used when there is no group.
    Transform* follow() const;
    void SetFollow(Transform* t);
    /// Null: the Camera on this object, else Camera::main().
    Camera* outputCamera() const;
    void SetOutputCamera(Camera* camera);

    /// World metres from the target to the camera.
    Vec3 followOffset() const { return offset_; }
    void SetFollowOffset(const Vec3& o) { offset_ = o; }
    /// Seconds per axis to close most of the gap (0: rigid).
    Vec3 damping() const { return damping_; }
    void SetDamping(const Vec3& d) { damping_ = glm::max(d, Vec3(0.0f)); }
    /// World metres per axis the calm pose may trail its goal; the damping never lets a fast
    /// target get further ahead (a dash stays in view). Infinite by default.
    Vec3 maxLag() const { return maxLag_; }
    void SetMaxLag(const Vec3& m) { maxLag_ = glm::max(m, Vec3(0.0f)); }
    /// Degrees, written to the camera every frame; <= 0 leaves the camera's own.
    float fieldOfView() const { return fov_; }
    void SetFieldOfView(float degrees) { fov_ = degrees; }

    float amplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float g) { amplitudeGain_ = g; }
    float frequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float g) { frequencyGain_ = g; }
    /// Metres per unit of gain, per axis.
    Vec3 noiseAmplitude() const { return noiseAmplitude_; }
    void SetNoiseAmplitude(const Vec3& a) { noiseAmplitude_ = a; }
    /// Degrees per unit of gain about x, y, z.
    Vec3 noiseAngle() const { return noiseAngle_; }
    void SetNoiseAngle(const Vec3& a) { noiseAngle_ = a; }
    /// Hz.
    float noiseFrequency() const { return noiseFrequency_; }
    void SetNoiseFrequency(float hz) { noiseFrequency_ = hz; }
    bool ignoreTimeScale = false;

    /// Sets amplitudeGain to `strength` and lets it fall linearly to 0 over `seconds`.
    void Shake(float seconds, float strength = 1.0f);
    /// Seconds left of a Shake.
    float shakeRemaining() const { return shakeLeft_; }
    /// Jumps to the target pose now, dropping the damping's motion.
    void SnapToTarget();
    /// Where the rig is heading: target + followOffset.
    Vec3 TargetPosition() const;
    /// The calm (unshaken) camera position.
    Vec3 rigPosition() const { return calm_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    bool HasTarget() const;

    Ref<CameraTargetGroup> group_;
    Ref<Transform> follow_;
    Ref<Camera> camera_;
    Vec3 offset_{0.0f, 5.0f, -10.0f};
    Vec3 damping_{1.0f};
    Vec3 maxLag_{std::numeric_limits<float>::infinity()};
    float fov_ = 0.0f;
    float amplitudeGain_ = 0.0f;
    float frequencyGain_ = 1.0f;
    Vec3 noiseAmplitude_{0.3f, 0.3f, 0.0f};
    Vec3 noiseAngle_{1.0f, 1.0f, 1.5f};
    float noiseFrequency_ = 8.0f;
    float shakeLeft_ = 0.0f;
    float shakeLength_ = 0.0f;
    float shakeStrength_ = 0.0f;
    float noiseTime_ = 0.0f;
    Vec3 calm_{0.0f};
    Quat calmRotation_{QuatIdentity};
    Quat written_{QuatIdentity};
    Vec3 velocity_{0.0f};
    bool started_ = false;
};

} // namespace engine
