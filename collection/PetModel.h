#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

/// On the root of every animal template: the model's animator ("Velocity" float blends idle to
/// run; "Dance" trigger), found among the model's children when first set up.
class PetModel : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Animator* GetAnimator();

protected:
    void Awake() override;
};
