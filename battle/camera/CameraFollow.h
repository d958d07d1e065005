#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class CameraRig;
class CameraTargetGroup;
} // namespace engine

/// The arena camera: frames the hero from above at kPitch degrees, pulls back while the hero
/// charges (Zoom) and eases back (DoZoomToDefault), and shakes with a gain that falls linearly to
/// 0. The rig (engine::CameraRig) does the following and the noise; this class owns its offset and
/// gain. It also hands its camera's view-projection to the UI for world-space canvases.
class CameraFollow : public engine::Behaviour {
public:
    /// Set on wake; cleared when it goes.
    static inline engine::Ref<CameraFollow> Manager;
    /// Degrees the arena view looks down.
    static constexpr float kPitch = 50.0f;
    /// The arena rig's easing (seconds per axis) and how far it may trail the hero (metres): a
    /// 5-m dash in half a second keeps the hero inside the middle of the view.
    static constexpr float kDamping = 0.3f;
    static constexpr float kMaxLag = 1.5f;
    /// Share of the charge arrow the view leads by, so the arrow's end stays on screen.
    static constexpr float kLeadShare = 0.45f;
    /// The follow offset kPitch degrees above and behind the target, `distance` metres away.
    static engine::Vec3 OffsetAt(float distance);

    engine::Ref<engine::CameraTargetGroup> targetGroup;
    /// The framed hero (the Character's transform).
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::CameraRig> virtualCamera;
    /// Follow offsets at rest and at full charge, world metres.
    engine::Vec3 from = OffsetAt(14.0f);
    engine::Vec3 to = OffsetAt(18.0f);
    /// A return-to-rest tween is running.
    bool isZooming = false;
    /// Seconds of shake left; it is also the shake gain.
    float duration = 0.0f;

    /// Frames `hero` alone from now on.
    void Init(engine::Transform* hero);
    /// Offset between from (0) and to (1); cancels a running return.
    void Zoom(float ratio);
    /// Leads the view by `metres` along the ground (the charge aim); eased away by DoZoomToDefault.
    void Lead(const engine::Vec3& metres);
    /// Eases the offset back to `from` over `seconds`.
    void DoZoomToDefault(float seconds);
    void Shake(float seconds) { duration = seconds; }
    /// Frames `t` as well for `seconds`.
    void AddTemp(engine::Transform* t, float seconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetOffset(const engine::Vec3& offset);
    engine::Vec3 lead_{0.0f};
    engine::Vec3 offset() const;
};
