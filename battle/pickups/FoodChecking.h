#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Character;

/// The pickup sensor on a child of every fighter. Food pieces it touches are taken: the hero adds
/// them to the food stock (two each under the double-food booster), an enemy only removes them.
/// The hero's sensor also opens the weapon chest. The sensor carries its own kinematic body, so
/// its contacts never reach the fighter's strike handling.
class FoodChecking : public engine::Behaviour {
public:
    static constexpr const char* PrefabPath = "Prefabs/food.checking";
    /// The owning fighter: the parent's Character, taken at start.
    engine::Ref<Character> character;

    void OnTriggerEnter(engine::Collider* other) override;

protected:
    void Start() override;

private:
    void CollectFood();
};
