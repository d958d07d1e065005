#pragma once
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

/// Arena and island props, each one mesh (so many of a kind draw in one call) unless it has moving
/// parts. All stand on y = 0. `variant` picks among a few shapes of a kind.
class Props {
public:
    static engine::GameObject* Crate(engine::Transform* parent = nullptr);
    static engine::GameObject* Barrel(engine::Transform* parent = nullptr);
    static engine::GameObject* Rock(int variant = 0, engine::Transform* parent = nullptr);
    /// Swaying in the wind.
    static engine::GameObject* Tree(int variant = 0, engine::Transform* parent = nullptr);
    static engine::GameObject* PalmTree(engine::Transform* parent = nullptr);
    static engine::GameObject* Bush(engine::Transform* parent = nullptr);
    static engine::GameObject* Flower(const engine::Color& petals, engine::Transform* parent = nullptr);
    /// A straight run of `sections` fence sections along +x, 1.2 units each.
    static engine::GameObject* Fence(int sections = 3, engine::Transform* parent = nullptr);
    /// The animal cage: a wooden base and roof with bars, about 2 units across.
    static engine::GameObject* Cage(engine::Transform* parent = nullptr);
    /// The weapon chest: a base and a child "Lid" hinged at its back edge (rotate about local x to
    /// open, -110 degrees is wide open).
    static engine::GameObject* Chest(engine::Transform* parent = nullptr);
    static engine::GameObject* Coin(engine::Transform* parent = nullptr);
    /// A food pickup (an apple).
    static engine::GameObject* Food(engine::Transform* parent = nullptr);
};

} // namespace content
