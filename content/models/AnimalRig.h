#pragma once
#include "content/models/AnimalLook.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

/// Builds an animal from its look: bones "Body" (with the body mesh), "Head" (head, eyes, ears,
/// snout or beak, horns), "Tail", legs "LegFL", "LegFR", "LegBL", "LegBR" (two-legged animals have
/// only the back pair) and "WingL" / "WingR" when it has wings. An Animator with the animal
/// controller ("Velocity" float blends idle to run; "Dance" trigger) is added to the root. The
/// animal stands on y = 0 facing +z; meshes are cached per species for the run.
class AnimalRig {
public:
    static engine::GameObject* Build(const AnimalLook& look, engine::Transform* parent = nullptr);
    /// By species name (hybrids "a_x_b" too); null with a warning for an unknown name.
    static engine::GameObject* Build(const std::string& species, engine::Transform* parent = nullptr);
};

} // namespace content
