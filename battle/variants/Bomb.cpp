/*
 * Runs a bomb from lit fuse to blast. StartExplode stores the spared fighter and the callback,
 * then a blink tween or, without a material, a plain delay calls Explode, which can also be called
 * directly. One flag lets the fuse be lit once, another lets the blast happen once. Explode
 * strikes what the overlap finds, then runs the callback, sound and effect before deactivating the
 * object.
 */
#include "battle/variants/Bomb.h"

#include "battle/fighters/Character.h"
#include "battle/fighters/FighterFx.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweening.h"

#include <algorithm>
#include <array>
#include <exception>
#include <glm/geometric.hpp>

using namespace engine;

namespace {
constexpr Color kFuseRed{1.0f, 0.1f, 0.05f, 1.0f};
} // namespace

void Bomb::StartExplode(Character* ignore, InlineFunction<void(), 32> onBoom) {
    if (isExplode) return;
    isExplode = true;
    ignore_ = ignore;
    onBoom_ = std::move(onBoom);
    FighterFx::PlaySound(&Ostra::Common::SoundTable::readyToBoom);
    Material* mat = renderer ? renderer->material().get() : nullptr;
    if (!mat) {
        // With no material there is nothing to blink, but the fuse burns just as long.
        Tweens::DelayedCall(duration, [this] { Explode(); }).SetLink(this);
        return;
    }
    // Seven half-blinks end on red exactly when the fuse has burnt.
    DOColor(mat, kFuseRed, "_EmissionColor", duration / kBlinks)
        .SetLoops(kBlinks, LoopType::Yoyo)
        .SetEase(Ease::Linear)
        .SetLink(this)
        .OnComplete([this] { Explode(); });
}

void Bomb::Explode() {
    if (exploded_) return;
    // Set before the blast, so a hit or callback that calls Explode again returns at once.
    exploded_ = true;
    const Vec3 at = transform()->position();
    try {
        std::array<Collider*, kMaxStruck> found{};
        const int n = Physics::OverlapSphereNonAlloc(at, explosionRadius, found, layerMask, QueryTriggerInteraction::Collide);
        // A fighter has a solid and a trigger capsule, and under the shield booster only the
        // trigger is on: it is found by either, and blown once.
        std::array<const Character*, kMaxStruck> blown{};
        int blownCount = 0;
        for (int i = 0; i < n; ++i) {
            Collider* c = found[static_cast<size_t>(i)];
            if (!c) continue;
            // Flattened before normalising: a blast at hand height shoves as hard as one on the ground.
            Vec3 v = c->transform()->position() - at;
            v.y = 0.0f;
            // A collider straight above or below the bomb leaves a zero vector, which normalising
            // would turn into NaN; it gets no direction instead.
            v = glm::length(v) > 0.0f ? glm::normalize(v) : Vec3(0.0f);
            if (Character* fighter = c->gameObject()->GetComponent<Character>()) {
                if (fighter == ignore_.get() || fighter->IsDead()) continue;
                // Only the first blownCount entries are filled, so the search ends there.
                if (std::find(blown.begin(), blown.begin() + blownCount, fighter) != blown.begin() + blownCount) continue;
                blown[static_cast<size_t>(blownCount++)] = fighter;
                // An enemy is hit for 0 but still gets the shove direction.
                fighter->Hit(v, fighter->isEnemy ? 0.0f : damage, true);
                continue;
            }
            // The query includes triggers so that shielded fighters are found; on anything else a
            // trigger is skipped.
            if (c->isTrigger()) continue;
            if (Rigidbody* body = c->attachedRigidbody()) body->AddForce(v * kPush, ForceMode::Impulse);
        }
        if (onBoom_) onBoom_();
        FighterFx::PlaySound(&Ostra::Common::SoundTable::boomExplosion);
        if (bombEffect) Object::Instantiate(bombEffect, at, QuatIdentity);
        gameObject()->SetActive(false);
    } catch (const std::exception& e) {
        Log::Error("Bomb: the blast failed: {}", e.what());
        // Passed on after logging; exploded_ stays set, so the blast is not retried.
        throw;
    }
}
