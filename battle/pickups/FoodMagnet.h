#pragma once
#include "foundation/Entity.h"

namespace engine {
class Collider;
}

/// The magnet booster on the hero: a second after it starts, every food piece entering its
/// trigger is pulled in.
class FoodMagnet : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* PrefabPath = "Prefabs/food.magnet";
    engine::Ref<engine::Collider> collider;

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Start() override;
};
