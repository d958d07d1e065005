/*
 * Steers the arena camera by writing a follow offset and a noise gain to its rig. Zoom and Lead
 * set the offset directly from the zoom ratio and the ground lead, while DoZoomToDefault hands it
 * to a tween until isZooming clears. Awake must run first: it finds the rig, applies the resting
 * offset and gives the UI a projection callback that looks up the current Manager on each call.
 */
#include "battle/camera/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/kit/CameraRig.h"
#include "engine/kit/CameraTargetGroup.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kZoomId = "zoom_cam";

Routine RemoveLater(Ref<CameraTargetGroup> group, Ref<Transform> t, float seconds) {
    // Group and target may both be destroyed during the wait, so they are held as Refs and tested
    // afterwards.
    co_await WaitForSeconds(seconds);
    if (group && t) group->RemoveMember(t.get());
}
} // namespace

Vec3 CameraFollow::OffsetAt(float distance) {
    float pitch = glm::radians(kPitch);
    // At 50 degrees, 14 m gives about (0, 10.7, -9.0): up by the sine, back by the cosine.
    return {0.0f, std::sin(pitch) * distance, -std::cos(pitch) * distance};
}

void CameraFollow::Awake() {
    Manager = Ref<CameraFollow>(this);
    if (targetGroup && player) targetGroup->AddMember(player.get(), 1.0f, 0.0f);
    if (!virtualCamera) virtualCamera = Ref<CameraRig>(gameObject()->GetComponent<CameraRig>());
    if (virtualCamera) {
        if (targetGroup) virtualCamera->SetFollowGroup(targetGroup.get());
        virtualCamera->transform()->SetRotation(Quaternion::Euler(kPitch, 0.0f, 0.0f));
        SetOffset(from);
    }
    UiSystem::SetWorldViewProjection([](Mat4& out) {
        CameraFollow* self = Manager.get();
        // Without a follow camera or its rig the main camera serves; with no camera at all the
        // callback returns false and leaves `out` untouched.
        Camera* camera = self && self->virtualCamera ? self->virtualCamera->outputCamera() : Camera::main();
        if (!camera) return false;
        out = camera->viewProjectionMatrix();
        return true;
    });
}

void CameraFollow::OnDestroy() {
    Tweens::Kill(kZoomId);
    // A newer camera may have replaced both Manager and the projection, so only the registered one
    // clears them.
    if (Manager.get() == this) {
        Manager = nullptr;
        UiSystem::SetWorldViewProjection(nullptr);
    }
}

void CameraFollow::Update() {
    if (duration <= 0.0f) return;
    // Shake(0.5) starts near gain 0.5 and fades over half a second. The step that crosses zero
    // still writes gain 0; after it the early return applies.
    duration -= Time::deltaTime();
    // Held at 0 once spent: a negative gain would still shake.
    if (virtualCamera) virtualCamera->SetAmplitudeGain(std::max(duration, 0.0f));
}

void CameraFollow::Init(Transform* hero) {
    if (!hero) {
        Log::Warning("CameraFollow.Init: no hero");
        return;
    }
    player = Ref<Transform>(hero);
    if (!targetGroup) return;
    targetGroup->Clear();
    targetGroup->AddMember(hero, 1.0f, 0.0f);
}

void CameraFollow::Zoom(float ratio) {
    if (isZooming) {
        Tweens::Kill(kZoomId);
        isZooming = false;
    }
    // Linear between the two offsets: with the defaults, ratio 0.5 gives the 16 m offset. The lead
    // is added again so that zooming does not drop it.
    SetOffset(from + (to - from) * Mathf::Clamp01(ratio) + lead_);
}

void CameraFollow::Lead(const Vec3& metres) {
    if (isZooming) return; // the return to rest owns the offset
    // Takes the old lead out first, so repeated calls replace it: leads of 1 m and then 2 m end at
    // 2 m, not 3.
    const Vec3 zoom = offset() - lead_;
    lead_ = Vec3(metres.x, 0.0f, metres.z);
    SetOffset(zoom + lead_);
}

void CameraFollow::DoZoomToDefault(float seconds) {
    if (isZooming) Tweens::Kill(kZoomId);
    isZooming = true;
    lead_ = Vec3(0.0f); // eased away with the zoom below
    // The rig's offset still contains the old lead, so the tween starts from the view as it
    // stands.
    Vec3 start = offset();
    Ref<CameraFollow> self(this);
    Tweens::To([] { return 0.0f; },
               [self, start](float t) {
                   if (self) self->SetOffset(start + (self->from - start) * Mathf::Clamp01(t));
               },
               1.0f, seconds)
        .SetId(kZoomId)
        .OnComplete([self] {
            if (self) self->isZooming = false;
        });
}

void CameraFollow::AddTemp(Transform* t, float seconds) {
    if (!t || !targetGroup) return;
    targetGroup->AddMember(t, 1.0f, 0.0f);
    StartCoroutine(RemoveLater(targetGroup, Ref<Transform>(t), seconds));
}

void CameraFollow::SetOffset(const Vec3& o) {
    if (virtualCamera) virtualCamera->SetFollowOffset(o);
}

Vec3 CameraFollow::offset() const { return virtualCamera ? virtualCamera->followOffset() : from; }
