#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Prefab;
class Transform;
} // namespace engine

/// The lab's 3D stage: two pedestals, and `center` whose first three children are the slots (0, 1
/// the parents, 2 the hybrid). MergeOrigin plays the show: sparks, the centre spinning while the
/// parents slide to the axis and the whole shrinks to 0.3; then the hybrid appears, the spin
/// settles at yaw 0, the centre grows back and the hybrid dances. On unscaled time, so a paused
/// game cannot hold it.
class MergeLab : public engine::Behaviour {
public:
    static constexpr int kSlots = 3;
    /// Degrees per second of the show's spin (one turn every 0.35 s).
    static constexpr float kSpinSpeed = 360.0f / 0.35f;

    engine::Ref<engine::Transform> base1;
    engine::Ref<engine::Transform> base2;
    engine::Ref<engine::Transform> center;
    std::vector<engine::Ref<engine::ParticleSystem>> effect;
    std::array<engine::Vec3, kSlots> allPos{};
    std::array<engine::Quat, kSlots> allRot{};
    std::array<engine::Vec3, kSlots> allScale{};

    /// Empties `slot` and shows a copy of the template in it.
    void Add(const engine::Prefab* prefab, int slot);
    void Clean(int slot);
    void ResetOrigin();
    void MergeOrigin();
    bool isShowing() const { return spinning_ || settling_; }
    engine::Transform* Slot(int slot) const;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Record();
    void Settle();
    void StopEffects();
    void KillTweens();
    bool recorded_ = false;
    bool spinning_ = false;
    bool settling_ = false;
};
