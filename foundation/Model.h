#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/Node.h"

/// What a fighter needs to know about its model: the animator, the ragdoll that replaces it on a
/// flying death, and where held weapons and carried food attach.
class Model : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    const engine::Prefab* ragdoll = nullptr; ///< template, not owned
    engine::Ref<Nimbrel::Node> weaponRoot;
    engine::Ref<Nimbrel::Node> foodRoot;

    engine::Animator* Animator() const { return animator.get(); }
    const engine::Prefab* Ragdoll() const { return ragdoll; }
    Nimbrel::Node* WeaponRoot() const { return weaponRoot.get(); }
    Nimbrel::Node* FoodRoot() const { return foodRoot.get(); }
    /// The humanoid left foot of the animator's rig; null without animator or bone.
    engine::Transform* HitPos() const;

    /// Fills `animator` from the same object.
    void Reset();

protected:
    /// A model built in code without an animator picks up its own.
    void Awake() override;
};
