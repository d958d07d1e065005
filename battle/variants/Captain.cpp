/*
 * Turns a fighter's dash-start event into a thrown shield. Start subscribes and OnDestroy
 * unsubscribes with a callback bound the same way; in between, the event's distance goes through
 * Shoot's delay to Throw, which spawns a pooled copy at the hand and launches it along the
 * fighter's forward direction.
 */
#include "battle/variants/Captain.h"

#include "battle/fighters/Character.h"
#include "battle/variants/Shield.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/kit/ObjectPool.h"
#include "foundation/MonoEx.h"

using namespace engine;

void Captain::Start() {
    if (!character) character = gameObject()->GetComponent<Character>();
    if (character)
        character->onBeginDash.AddListener(Event<float, Transform*>::Callback::Bind(this, &Captain::OnBeginDash));
}

void Captain::OnDestroy() {
    if (character)
        character->onBeginDash.RemoveListener(Event<float, Transform*>::Callback::Bind(this, &Captain::OnBeginDash));
}

void Captain::OnBeginDash(float distance, Transform*) { Shoot(distance); }

void Captain::Shoot(float size) {
    MonoEx::WaitForSec(this, kThrowDelay, [this, size] { Throw(size); });
}

void Captain::Throw(float size) {
    if (!shield || !shootPos || !character) {
        Log::Warning("Captain: a throw without a shield template, a hand or a fighter");
        return;
    }
    GameObject* copy = ObjectPool::Spawn(shield, shootPos->position(), shootPos->rotation());
    Shield* thrown = copy ? copy->GetComponent<Shield>() : nullptr;
    if (!thrown) {
        Log::Error("Captain: the shield template has no Shield");
        // The copy has already left the pool, so it is handed back.
        if (copy) ObjectPool::Despawn(copy);
        return;
    }
    // Hidden only once the throw is certain: the early returns above leave the held shield
    // showing.
    shootPos->gameObject()->SetActive(false);
    thrown->Init(size, character->transform()->forward(), shootPos.get(), character->GetDamage());
}
