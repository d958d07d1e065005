/*
 * Drives an animal through a loop of timed states. Entering a state cancels the waits of the one
 * before and books a delayed call that enters the next: Idle leads to Move, and both Move and Feed
 * lead back to Idle. Update does the per-frame work: it walks while in Move and, whatever the
 * state, watches for the keeper, whose approach can break into the loop with a meal. Init has to
 * run first, since Update does nothing before it, and isFeed holds back a second meal until
 * OnFoodBought clears it.
 */
#include "island/IdleAnimal.h"

#include "island/CollectableCoinManager.h"
#include "island/IdleMapController.h"
#include "island/NearBy.h"

#include "foundation/PreventPassingThrough3D.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <cmath>

void IdleAnimal::Init(const std::string& speciesName) {
    species = speciesName;
    auto* body = gameObject()->AddComponent<engine::Rigidbody>();
    // Update places the animal by writing its transform, so the body is kinematic and has no
    // gravity to pull against that.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* prevent = gameObject()->AddComponent<PreventPassingThrough3D>();
    prevent->ObstaclesLayerMask = 1 << engine::LayerMask::PreventPassing;
    prevent->RepositionRigidbody = true;
    prevent->SkinWidth = 1.0f;
    preventPassingThrough3D = prevent;
    if (spawnModel)
        if (engine::GameObject* m = spawnModel(species, gameObject()->transform())) {
            m->transform()->SetLocalPosition(engine::Vec3(0.0f));
            m->transform()->SetLocalScale(engine::Vec3(0.36f * 1.6f));
            petModel = m;
            animator = m->GetComponentInChildren<engine::Animator>();
        }
    if (const engine::Prefab* hearts = engine::Resources::LoadPrefab("Prefabs/heart.stream")) {
        engine::GameObject* h = engine::Object::Instantiate(hearts, gameObject()->transform());
        h->transform()->SetLocalPosition(engine::Vec3(0, 0.5f, 0));
        heartStream = h->GetComponent<engine::ParticleSystem>();
    }
    if (const engine::Prefab* marker = engine::Resources::LoadPrefab("Prefabs/near.by")) {
        engine::GameObject* m = engine::Object::Instantiate(marker, gameObject()->transform());
        m->transform()->SetLocalPosition(engine::Vec3(0.0f));
        nearBy = m->GetComponent<NearBy>();
    }
    // The feeding check in Update needs a NearBy, so one is added when the marker prefab is
    // missing or carries none.
    if (!nearBy) nearBy = gameObject()->AddComponent<NearBy>();
    nearBy->distance = kFeedReach;
    isInit = true;
    SetCurrentState(State::Idle);
}

void IdleAnimal::SetCurrentState(State s) {
    state_ = s;
    OnStateChanged();
}

// Old waits must go first: a meal that starts with 2 s of walking left would otherwise be cut
// short by the walk's own call to Idle. waitForHeart_ is not among them, so a state change does
// not cancel hearts already due.
void IdleAnimal::OnStateChanged() {
    waitForMove_.Kill();
    waitForIdle_.Kill();
    waitFeedToIdle_.Kill();
    switch (state_) {
    case State::Idle:
        ChangeAnimState(AnimState::Idle);
        Wait(waitForMove_, 0.5f, State::Move);
        break;
    case State::Move: {
        engine::Vec3 d(0.0f);
        // A draw straight up or down leaves no heading for LookRotation, so it is drawn again. The
        // result is not normalised: direction (0.6, 0, 0) at speed 0.5 walks 0.3 m/s.
        while (d.x == 0.0f && d.z == 0.0f) {
            engine::Vec3 p = engine::Random::onUnitSphere();
            d = engine::Vec3(p.x, 0.0f, p.z);
        }
        direction = d;
        speed = engine::Random::Range(0.3f, 0.8f);
        ChangeAnimState(AnimState::Move);
        Wait(waitForIdle_, engine::Random::Range(2.0f, 5.0f), State::Idle);
        break;
    }
    case State::Feed: {
        Wait(waitFeedToIdle_, 3.0f, State::Idle);
        if (feed) feed(this);
        ChangeAnimState(AnimState::Idle);
        // A second later the animal is happy: hearts, and a burst of coins where it stands.
        engine::Ref<IdleAnimal> self = this;
        // Kept in a slot so that OnFoodBought can cancel the hearts; the coin burst below is not
        // kept and comes regardless.
        waitForHeart_ = engine::Tweens::DelayedCall(1.0f, [self] {
            if (self) self->PlayHearts();
        });
        waitForHeart_.SetLink(gameObject());
        engine::Tweens::DelayedCall(1.0f, [self] {
            if (self && CollectableCoinManager::instance)
                CollectableCoinManager::instance->ExplosionCoin(self->gameObject()->transform()->position());
        }).SetLink(gameObject());
        break;
    }
    }
}

void IdleAnimal::Wait(engine::Sequence& slot, float seconds, State next) {
    engine::Ref<IdleAnimal> self = this;
    slot = engine::Tweens::DelayedCall(seconds, [self, next] {
        if (self) self->SetCurrentState(next);
    });
    slot.SetLink(gameObject());
}

// Update calls this on every walking frame, so an unchanged state returns before touching the
// animator. The state is recorded even when there is no animator.
void IdleAnimal::ChangeAnimState(AnimState s) {
    if (s == animState_) return;
    animState_ = s;
    if (!animator || s == AnimState::None) return;
    animator->SetFloat("Velocity", s == AnimState::Move ? 1.0f : 0.0f);
}

void IdleAnimal::Update() {
    if (!isInit) return;
    engine::Transform* t = gameObject()->transform();
    if (state_ == State::Move) {
        engine::Quat target = engine::Quaternion::LookRotation(direction);
        // Each update turns a tenth of the remaining way: 90 degrees off becomes 81, then 72.9.
        t->SetRotation(engine::Quaternion::Slerp(t->rotation(), target, 0.1f));
        engine::Vec3 candidate = t->position() + direction * speed * engine::Time::deltaTime();
        // Compares squares to spare a root: (9, 0, 8) gives 145 against 144 and is refused. A
        // refused step leaves the state at Move, so the animal stands in its idle pose until the
        // walk's wait runs out, or walks on if a later step is accepted.
        bool inside = candidate.x * candidate.x + candidate.z * candidate.z < IdleMapController::kRoamRadius * IdleMapController::kRoamRadius;
        if (!inside || (preventPassingThrough3D && !preventPassingThrough3D->CheckCanThrough(candidate))) {
            ChangeAnimState(AnimState::Idle);
        } else {
            ChangeAnimState(AnimState::Move);
            t->SetPosition(candidate);
        }
    }
    if (nearBy && nearBy->IsNearByCharacter()) {
        if (nearBy->renderer) nearBy->renderer->SetActive(true);
        // isFeed is set before the state is entered and outlasts the meal, so standing beside the
        // animal does not feed it again every frame.
        if (!isFeed && hasFood && hasFood()) {
            isFeed = true;
            SetCurrentState(State::Feed);
        }
    } else if (nearBy && nearBy->renderer) {
        nearBy->renderer->SetActive(false);
    }
}

void IdleAnimal::Reposition() {
    if (!IsInFreeSpace() && IdleMapController::instance)
        gameObject()->transform()->SetPosition(IdleMapController::instance->GetFreePosition());
}

// Sweeps a sphere of radius 1 down from height 10, its centre ending at 0.5. The mask leaves out
// the IdleEntity layer, which GetFreePosition does test, so entities on that layer do not make the
// spot count as taken.
bool IdleAnimal::IsInFreeSpace() const {
    engine::Vec3 p = gameObject()->transform()->position();
    engine::RaycastHit hit;
    return !engine::Physics::SphereCast(engine::Vec3(p.x, 10.0f, p.z), 1.0f, engine::Vec3(0, -1, 0), hit, 9.5f,
                                        1 << engine::LayerMask::PreventPassing);
}

void IdleAnimal::PlayHearts() {
    if (heartStream) heartStream->Play();
}

// The state is left alone. If the keeper is still near and food is there, the next Update starts a
// new meal.
void IdleAnimal::OnFoodBought() {
    waitForHeart_.Kill();
    if (heartStream) heartStream->Stop();
    isFeed = false;
}
