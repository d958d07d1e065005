#pragma once
#include "content/models/ProceduralTextures.h"
#include "engine/core/MathTypes.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

namespace content {

/// The fighting floor: a thick rounded slab with a textured top ("Top") at y = 0, and the water
/// around it.
class ArenaFloor {
public:
    /// `size` in world units (x, z); the texture repeats every 4 units.
    static engine::GameObject* Build(FloorLook look, const engine::Vec2& size, engine::Transform* parent = nullptr);
    /// The material a look starts from; each floor draws with its own copy tiled to its size (the
    /// "Top" renderer's material: swap its main texture to change floors).
    static const std::shared_ptr<engine::Material>& TopMaterial(FloorLook look);
    /// A wide animated water plane at `height` (below the floor top).
    static engine::GameObject* Water(float size = 120.0f, float height = -0.6f, engine::Transform* parent = nullptr);
};

} // namespace content
