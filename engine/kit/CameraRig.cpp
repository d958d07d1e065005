#include "engine/kit/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/kit/CameraTargetGroup.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Rows of the noise field per channel, far enough apart to be unrelated.
constexpr float kChannelRow[6] = {0.5f, 17.3f, 41.9f, 73.1f, 109.7f, 151.3f};
/// -1..1 noise of one channel at time t (seconds × Hz).
float Channel(int c, float t) { return Mathf::PerlinNoise(t, kChannelRow[c]) * 2.0f - 1.0f; }
} // namespace

CameraTargetGroup* CameraRig::followGroup() const { return group_.get(); }
void CameraRig::SetFollowGroup(CameraTargetGroup* group) { group_ = group; }
Transform* CameraRig::follow() const { return follow_.get(); }
void CameraRig::SetFollow(Transform* t) { follow_ = t; }
void CameraRig::SetOutputCamera(Camera* camera) { camera_ = camera; }

Camera* CameraRig::outputCamera() const {
    if (Camera* c = camera_.get()) return c;
    if (Camera* c = GetComponent<Camera>()) return c;
    return Camera::main();
}

bool CameraRig::HasTarget() const { return (group_ && !group_->IsEmpty()) || follow_; }

Vec3 CameraRig::TargetPosition() const {
    if (group_ && !group_->IsEmpty()) return group_->Center() + offset_;
    if (follow_) return follow_->position() + offset_;
    return calm_;
}

void CameraRig::Shake(float seconds, float strength) {
    if (seconds <= 0) {
        shakeLeft_ = 0;
        amplitudeGain_ = 0;
        return;
    }
    shakeLength_ = shakeLeft_ = seconds;
    shakeStrength_ = amplitudeGain_ = strength;
}

void CameraRig::SnapToTarget() {
    calm_ = TargetPosition();
    velocity_ = Vec3(0.0f);
}

void CameraRig::Start() {
    // A rig that has its target at start begins there: no sweep across the scene on the first frames.
    calm_ = HasTarget() ? TargetPosition() : transform()->position();
    calmRotation_ = written_ = transform()->rotation();
    started_ = true;
}

void CameraRig::LateUpdate() {
    if (!started_) Start();
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (HasTarget()) {
        Vec3 goal = TargetPosition();
        for (int a = 0; a < 3; ++a) {
            if (damping_[a] <= 0) {
                calm_[a] = goal[a], velocity_[a] = 0;
                continue;
            }
            float v = velocity_[a];
            calm_[a] = Mathf::SmoothDamp(calm_[a], goal[a], v, damping_[a], dt);
            const float lag = calm_[a] - goal[a];
            if (std::abs(lag) > maxLag_[a]) {
                calm_[a] = goal[a] + (lag > 0 ? maxLag_[a] : -maxLag_[a]);
                // Leashed: move with the target from here instead of overshooting later.
                if ((v > 0) == (lag > 0)) v = 0;
            }
            velocity_[a] = v;
        }
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        amplitudeGain_ = shakeStrength_ * shakeLeft_ / shakeLength_;
    }
    noiseTime_ += dt * noiseFrequency_ * frequencyGain_;

    // When the camera is this object its rotation carries last frame's shake: keep the calm one,
    // unless something else turned the rig since.
    Quat now = transform()->rotation();
    if (now != written_) calmRotation_ = now;
    Quat calmRotation = calmRotation_;
    Vec3 shakeMove(0.0f), shakeTurn(0.0f);
    if (amplitudeGain_ != 0) {
        for (int a = 0; a < 3; ++a) {
            shakeMove[a] = Channel(a, noiseTime_) * noiseAmplitude_[a] * amplitudeGain_;
            shakeTurn[a] = Channel(a + 3, noiseTime_) * noiseAngle_[a] * amplitudeGain_;
        }
    }
    Camera* cam = outputCamera();
    Transform* out = cam ? cam->transform() : nullptr;
    if (out != transform()) transform()->SetPosition(calm_);
    if (!out) return;
    // Shake in the camera's own axes.
    out->SetPositionAndRotation(calm_ + calmRotation * shakeMove, calmRotation * Quaternion::Euler(shakeTurn));
    written_ = out == transform() ? out->rotation() : calmRotation;
    if (fov_ > 0 && cam->fieldOfView() != fov_) cam->SetFieldOfView(fov_);
}

} // namespace engine
