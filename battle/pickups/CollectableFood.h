#pragma once
#include "foundation/Entity.h"

/// A food piece lying on the arena. Once magnetised it swings towards the hero along an arc around
/// the world origin, pulled harder every frame until it is collected.
class CollectableFood : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* PrefabPath = "Prefabs/collectable.food";
    /// The hero the magnet pulls towards (the match sets it).
    static inline engine::Ref<engine::Transform> target;

    bool isMagnet = false;
    float lerpFactor = 0.0f;

    void Magnet() { isMagnet = true; }
    /// Spherical interpolation of two points around the origin: the direction turns, the length
    /// blends. `t` is clamped to [0, 1].
    static engine::Vec3 Slerp(const engine::Vec3& a, const engine::Vec3& b, float t);

protected:
    void Update() override;
};
