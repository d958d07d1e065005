/*
 * Ties a bomb to the fighter that carries it. Arm hands over the damage and subscribes to the
 * carrier's death; from then on Update watches the distance and lights the fuse. The story ends in
 * one of two ways: OnBoom kills the carrier, or OnCarrierDead drops a bomb that has not gone off.
 */
#include "battle/variants/EnemyBomb.h"

#include "battle/fighters/Character.h"
#include "battle/variants/Bomb.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweening.h"

#include <glm/geometric.hpp>

using namespace engine;

bool EnemyBomb::CanMove() const { return character && character->isFollow; }

void EnemyBomb::SetCanMove(bool move) {
    if (character) character->isFollow = move;
}

void EnemyBomb::Start() {
    if (!character) character = gameObject()->GetComponent<Character>();
    Arm();
}

void EnemyBomb::OnDestroy() {
    if (armed_ && character) character->onDead.RemoveListener(Event<>::Callback::Bind(this, &EnemyBomb::OnCarrierDead));
}

void EnemyBomb::Arm() {
    // The level generator gives the carrier its stats right after spawning it.
    if (armed_ || !character || !character->isDataInit || !bomb) return;
    armed_ = true;
    bomb->Init(character->GetData().Attack);
    character->onDead.AddListener(Event<>::Callback::Bind(this, &EnemyBomb::OnCarrierDead));
}

void EnemyBomb::Update() {
    if (!armed_) {
        // Retried every frame, because the carrier's data may not be there yet in Start and the
        // bomb takes its damage from it.
        Arm();
        return;
    }
    Character* c = character.get();
    if (!c || !bomb || !c->isFollow || !c->HaveTarget() || c->Distance() > distanceExplosion) return;
    bomb->StartExplode(c, [this] { OnBoom(); });
    c->isFollow = false;
    // Switching itself off ends the distance check, so the fuse is lit once.
    SetEnabled(false);
}

void EnemyBomb::OnBoom() {
    Character* c = character.get();
    if (!c || !bomb) return;
    // This points from the carrier to the bomb; the sign is turned below, so a bomb to the east
    // throws it west. A bomb right on the carrier throws it backwards instead.
    Vec3 away = bomb->transform()->position() - c->transform()->position();
    away.y = 0.0f;
    away = glm::length(away) > 0.0f ? -glm::normalize(away) : -glm::normalize(c->transform()->forward());
    c->Hit(away, c->GetMaxHealth(), false);
}

void EnemyBomb::OnCarrierDead() {
    Bomb* b = bomb.get();
    // A bomb that has gone off stays out, even when its own blast is what killed the carrier.
    if (!b || b->hasExploded()) return;
    Transform* t = b->transform();
    // Detached with its world pose kept, so the bomb falls from where it was carried and no longer
    // depends on the carrier's object.
    t->SetParent(nullptr, true);
    b->gameObject()->SetActive(true);
    DOMoveY(t, kDropHeight, kDropSeconds).SetEase(Ease::OutBounce).SetLink(b);
}
