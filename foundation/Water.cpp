/*
 * Turns a trigger entry into a single splash per root object. The root is looked up among those
 * already recorded, the volume is taken from the listener's distance, and then the root is
 * recorded and the effect spawned at the collider's position. Nothing here removes a root, so
 * coming back into the water stays quiet.
 */
#include "foundation/Water.h"

#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/VfxController.h"

#include "engine/core/Mathf.h"
#include "engine/kit/ObjectPool.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <optional>

namespace {

std::optional<engine::Vec3> Listener() {
    if (Water::listenerPosition) return Water::listenerPosition();
    if (engine::Camera* cam = engine::Camera::main()) return cam->transform()->position();
    return std::nullopt;
}

} // namespace

// Linear falloff: 2.5 units away gives 1 - 2.5 / 10 = 0.75, while 15 units gives -0.5, clamped to
// 0.
float Water::VolumeAt(float distance) { return engine::Mathf::Clamp01(1.0f - distance / kHearingDistance); }

bool Water::Splashed(const engine::Transform* root) const {
    for (const auto& t : pool)
        if (t.get() == root) return true;
    return false;
}

void Water::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Colliders of one body share a root, so only the first of them to touch the water splashes.
    engine::Transform* root = other->transform()->root();
    if (Splashed(root)) return;

    const engine::Vec3 at = other->transform()->position();
    const std::optional<engine::Vec3> listener = Listener();
    const float volume = listener ? VolumeAt(glm::distance(at, *listener)) : 0.0f;
    if (auto* manager = Ostra::Common::SoundManager::Instance()) {
        Ostra::Common::SoundTable* table = manager->SoundTable();
        SoundEx::Play(table ? table->waterSplash : nullptr, volume);
    }
    pool.emplace_back(root);

    if (VfxController::Manager && VfxController::Manager->water)
        if (engine::GameObject* fx = engine::ObjectPool::Spawn(VfxController::Manager->water, at, engine::QuatIdentity))
            engine::ObjectPool::Despawn(fx, kEffectSeconds);
}
