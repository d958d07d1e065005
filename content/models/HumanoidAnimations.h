#pragma once
#include <memory>
#include <string>

namespace engine {
class AnimationClip;
class AnimatorController;
} // namespace engine

namespace content {

/// The humanoid's procedural clips and its controller, made once per run. Clip names: "Idle",
/// "Run", "Fly", "StopFly", "Hit", "Dance", "PowerUp", "WeaponAttack1".."WeaponAttack4",
/// "ShieldBlock", "ShieldWalk", "ShieldImpact", "MageAttack", "Outfit", "WeaponHold". Attacks raise
/// the event "OnAttack" at their striking moment.
///
/// Controller parameters: "Run" (bool), "Fly" (trigger), "StopFly" (bool), "Hit" (trigger), "Dance"
/// (trigger), "WeaponAttack" (trigger) with "WeaponAttackInt" (int 1..4), "PowerUp" (trigger),
/// "Shield" (trigger), "HasShield" (bool), "ShieldBlock" (bool), "ShieldImpact" (trigger),
/// "MageAttack" (trigger), "Outfit" (trigger). Layer 1 ("Weapon", weight 0) holds a weapon up in
/// the right arm; the game sets its weight.
class HumanoidAnimations {
public:
    static const std::shared_ptr<engine::AnimatorController>& Controller();
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name);
    static constexpr int kWeaponAttacks = 4;
};

} // namespace content
