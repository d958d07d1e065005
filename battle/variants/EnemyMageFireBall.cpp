/*
 * Flies a reusable projectile that is launched by activating its object and retired by Deactivate,
 * on timeout or on a hit. OnEnable clears the age and the hit flag, so each launch starts fresh.
 */
#include "battle/variants/EnemyMageFireBall.h"

#include "battle/fighters/Character.h"
#include "battle/fighters/IMatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/VfxController.h"

#include <glm/geometric.hpp>

using namespace engine;

void EnemyMageFireBall::OnEnable() {
    Entity::OnEnable();
    age_ = 0.0f;
    spent_ = false;
}

void EnemyMageFireBall::Update() {
    if (Time::timeScale() <= 0.0f) return; // frozen: contacts are not stepping either
    const float dt = Time::unscaledDeltaTime();
    age_ += dt;
    // Checked before moving, so an expired ball takes no further step. At the default speed of 8
    // it covers about 120 units at most.
    if (age_ >= kLifetime) {
        Deactivate();
        return;
    }
    Transform* t = transform();
    t->SetPosition(t->position() + glm::normalize(t->forward()) * (speed * dt));
}

void EnemyMageFireBall::OnTriggerEnter(Collider* other) {
    if (spent_ || !other) return;
    Character* hero = other->gameObject()->GetComponent<Character>();
    // Enemies, dead fighters and objects without a Character are ignored, and the ball flies on
    // through them.
    if (!hero || hero->isEnemy || hero->IsDead()) return;
    // The hero may meet the ball with both of its capsules in one step: it strikes once.
    spent_ = true;
    if (VfxController* vfx = VfxController::Manager)
        if (GameObject* fx = vfx->GetFireBallHit()) {
            fx->transform()->SetPosition(transform()->position());
            fx->SetActive(true);
        }
    const IMatch* match = IMatch::Current.get();
    // The booster takes away the damage, not the hit: Hit is still called, with 0.
    const float damage = match && match->HasBooster(IMatch::Booster::Shield) ? 0.0f : (character ? character->GetDamage() : 0.0f);
    const Vec3 forward = glm::normalize(transform()->forward());
    Deactivate();
    hero->Hit(forward, damage, true);
}
