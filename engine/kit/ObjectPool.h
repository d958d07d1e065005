#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace engine {

/// Reuses copies of templates (live objects or prefabs). A despawned copy is deactivated and kept
/// for the next spawn of the same template; copies die with their scene like any object.
/// Spawning and despawning in steady state does not allocate.
class ObjectPool : public Behaviour {
public:
    /// Active copy of `original` at a pose, under `parent` (null: scene root).
    static GameObject* Spawn(const GameObject* original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    static GameObject* Spawn(const Prefab* prefab, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    /// Returns a pooled copy now, or after `delay` scaled seconds. Objects the pool did not make are
    /// destroyed instead.
    static void Despawn(GameObject* copy, float delay = 0.0f);
    /// Copies waiting for reuse (all templates).
    static int IdleCount();
    static int LiveCount();

protected:
    void Update() override;

private:
    struct Entry {
        Ref<GameObject> copy;
        uint64_t key;
        bool idle;
        double despawnAt; // < 0: no timer
    };
    static ObjectPool* Get();
    GameObject* Take(uint64_t key, const Vec3& p, const Quat& r, Transform* parent);
    void Return(size_t index);
    std::vector<Entry> entries_;
    int timers_ = 0;
};

} // namespace engine
