#pragma once
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace content {

enum class BuildingKind { House, Barn, Windmill, Shop, Lighthouse, Well };
enum class DecorKind { Fountain, LampPost, Bench, FlowerBed, Signpost, Statue };

/// The island: its ground and the map objects bought level by level. Higher levels of a building
/// are bigger and richer (level 0 is the first build). All stand on y = 0, fronts facing +z.
class IslandModels {
public:
    static engine::GameObject* Building(BuildingKind kind, int level = 0, engine::Transform* parent = nullptr);
    static engine::GameObject* Decoration(DecorKind kind, int level = 0, engine::Transform* parent = nullptr);
    /// A round grassy island with a sand beach, `radius` units across the grass.
    static engine::GameObject* Ground(float radius = 14.0f, engine::Transform* parent = nullptr);
    static constexpr int kBuildingKinds = 6;
    static constexpr int kDecorKinds = 6;
};

} // namespace content
