/*
 * Moves the island camera in two exclusive modes, switched by isFollow. While it is true,
 * LateUpdate eases position and heading towards the hero; Prevew turns it off and hands the
 * transform to two named tweens, and Follow cancels those and resumes easing from wherever the
 * camera is.
 */
#include "island/FollowCharacterCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {
constexpr float kFlightSeconds = 0.5f;
constexpr const char* kMoveName = "move_to_preview";
constexpr const char* kRotateName = "rotate_to_preview";
} // namespace

void FollowCharacterCamera::Awake() {
    if (!hasSettings) {
        if (const CameraSettings* s = Resources::Load<CameraSettings>(kSettingsPath)) cameraSettings = *s;
        hasSettings = true;
    }
    distance = cameraSettings.followDistance;
    direction = cameraSettings.followDirection;
    isFollow = true;
}

void FollowCharacterCamera::Start() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (h <= 0.0f) return;
    const float aspect = w / h;
    // Narrow screens get a taller view so the width stays in frame: an aspect of 0.45 gives 33.75
    // / 0.45 = 75 degrees. Wider screens keep the camera's own setting.
    if (aspect < kPortraitAspect)
        if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->SetFieldOfView(kPortraitFov / aspect);
}

void FollowCharacterCamera::LateUpdate() {
    if (!isFollow || !idleCharacter) return;
    const float len = glm::length(direction);
    if (len < 1e-6f) return;
    const Vec3 dir = direction / len;
    Transform* t = transform();
    // Uses direction at its stored length, not the unit dir, so that length also scales the
    // distance.
    const Vec3 goal = idleCharacter->position() - direction * distance;
    t->SetPosition(t->position() + (goal - t->position()) * kEase);
    const Vec3 forward = t->forward() + (dir - t->forward()) * kEase;
    if (glm::length(forward) > 1e-6f) t->SetRotation(Quaternion::LookRotation(glm::normalize(forward)));
}

void FollowCharacterCamera::Prevew() {
    // Switched off before the tweens start, or LateUpdate would pull against them every frame.
    isFollow = false;
    StopTween(kMoveName);
    StopTween(kRotateName);
    Move(kFlightSeconds, cameraSettings.previewPosition);
    Name(kMoveName);
    Sequence();
    Rotate(kFlightSeconds, cameraSettings.previewRotation, false);
    Name(kRotateName);
    Sequence();
}

void FollowCharacterCamera::Follow() {
    isFollow = true;
    StopTween(kMoveName);
    StopTween(kRotateName);
}
