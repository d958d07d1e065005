/*
 * Owns the physics scene and its queries as one static object, built on the first Get, and
 * forwards the frame loop's calls to the scene.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/SceneQueries.h"

namespace engine {

namespace {
bool gAlive = false;
} // namespace

PhysicsWorld::PhysicsWorld()
    : scene_(std::make_unique<PhysicsScene>()), queries_(std::make_unique<SceneQueries>(*scene_)) {
    gAlive = true;
}

PhysicsWorld::~PhysicsWorld() {
    // Cleared first, so anything destroyed from here on gets null from TryGet. The queries were
    // built on the scene, so they go before it.
    gAlive = false;
    queries_.reset();
    scene_.reset();
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld* PhysicsWorld::TryGet() { return gAlive ? &Get() : nullptr; }

void PhysicsWorld::Install() {
    Application::AddSystem(&Get());
    Physics::ResetSettings();
    LayerMask::ResetNames();
}

void PhysicsWorld::OnFixedStep(float dt) { scene_->Step(dt); }
void PhysicsWorld::OnAfterRoutines() { scene_->Interpolate(); }
void PhysicsWorld::OnSceneUnloading() { scene_->BeginSceneUnload(); }
void PhysicsWorld::OnSceneLoaded() { scene_->EndSceneLoad(); }
PhysicsStats PhysicsWorld::stats() const { return scene_->Stats(); }

} // namespace engine
