/*
 * Hands out fireball hits from a pool that grows on demand; a copy counts as free while inactive,
 * so one not yet activated can be returned again.
 */
#include "foundation/VfxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void VfxController::Awake() {
    Manager = this;
    fireBalls.clear();
}

void VfxController::OnDestroy() {
    // Another controller may have taken the slot since, and its registration must stay.
    if (Manager == this) Manager = nullptr;
}

engine::GameObject* VfxController::GetFireBallHit() {
    for (const auto& ball : fireBalls)
        if (ball && !ball->activeSelf()) return ball.get();
    if (!fireBallHit) {
        engine::Log::Warning("VfxController: no fireBallHit template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(fireBallHit);
    fireBalls.emplace_back(copy);
    return copy;
}
