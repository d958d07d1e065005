#pragma once
#include "engine/core/Application.h"

#include <cstdint>
#include <memory>

namespace engine {

class PhysicsScene;
class SceneQueries;

/// Counters of the physics world, for benchmarks and the debug overlay.
struct PhysicsStats {
    int colliders = 0;      ///< registered colliders
    int bodies = 0;         ///< registered rigidbodies
    int awakeBodies = 0;    ///< dynamic bodies not sleeping
    int broadphasePairs = 0;
    int touching = 0;       ///< collider pairs in contact now
    uint64_t steps = 0;
    uint64_t contactEvents = 0; ///< enter and exit events delivered since start-up
};

/// The physics system of the frame loop. Each fixed step it applies moved transforms, steps the
/// simulation by the step's scaled time, writes dynamic poses back and then delivers the contact
/// calls. The world is torn down and rebuilt on every scene load; objects that survive the load
/// are put back into the new world.
class PhysicsWorld final : public EngineSystem {
public:
    static PhysicsWorld& Get();
    /// Null once the process is shutting down (statics destroyed).
    static PhysicsWorld* TryGet();
    /// Adds the system to the frame loop (again after Application::Shutdown) and resets the
    /// physics settings and layer names to their defaults.
    static void Install();

    void OnFixedStep(float dt) override;
    void OnAfterRoutines() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

    PhysicsStats stats() const;
    PhysicsScene& scene() { return *scene_; }
    SceneQueries& queries() { return *queries_; }

    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    std::unique_ptr<PhysicsScene> scene_;
    std::unique_ptr<SceneQueries> queries_;
};

} // namespace engine
