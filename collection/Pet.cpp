/*
 * Shows the chosen animal's model, makes it follow the hero and lets it lunge at enemies.
 * ChangeData swaps the model, and Init, raised by OnPlay, starts the movement, but only once a
 * model exists. Attack fills a free entry of lunges_; Update advances the active entries and calls
 * Follow only when none is left. A lunge runs in two phases, the approach up to Bite and then a
 * short step onward, both handled by Advance.
 */
#include "collection/Pet.h"

#include "collection/AnimalData.h"
#include "collection/PetModel.h"

#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/levels/MapController.h"
#include "foundation/VfxController.h"
#include "persistence/DataController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/kit/ObjectPool.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Shortens v to max and keeps its direction: (3, 0, 4) with max 2 has length 5 and becomes (1.2,
// 0, 1.6). The l > 0 test keeps a zero vector out of the division.
Vec3 ClampLength(const Vec3& v, float max) {
    const float l = glm::length(v);
    return l > max && l > 0.0f ? v * (max / l) : v;
}
constexpr float kHitEffectLife = 2.0f;
// The turn towards the hero's facing closes this share per second (times the frame time).
constexpr float kTurnRate = 5.0f;
} // namespace

void Pet::Awake() { ChangePet.RemoveAllListeners(); } // handlers of an earlier scene

void Pet::Start() {
    velocity = Vec3(0.0f);
    if (VfxController::Manager) hitEffect = VfxController::Manager->hit;
    const std::string saved = DataController::CurrentPet();
    if (!saved.empty()) {
        AnimalData* d = AnimalData::GetAnimals(saved);
        // The save may name an animal that is unknown, has no model or is not owned; then no model
        // is made and Init will return without starting the pet.
        if (d && d->prefabs() && d->IsUnlock()) ChangeData(d);
        else Log::Error("Pet: the saved pet \"{}\" is no owned species with a model; no pet shown", saved);
    }
    ChangePet.AddListener(Delegate<void(AnimalData*)>::Bind(this, &Pet::ChangeData));
    GameConfig::OnPlay.AddListener(Delegate<void()>::Bind(this, static_cast<void (Pet::*)()>(&Pet::Init)));
    IMatch::OnPetTarget.AddListener(Delegate<void(Character*)>::Bind(this, &Pet::Attack));
}

void Pet::OnDestroy() {
    GameConfig::OnPlay.RemoveListener(Delegate<void()>::Bind(this, static_cast<void (Pet::*)()>(&Pet::Init)));
    IMatch::OnPetTarget.RemoveListener(Delegate<void(Character*)>::Bind(this, &Pet::Attack));
    // Cleared only while they still point at this pet, so a pet that has taken over keeps its
    // registration.
    if (instance.get() == this) instance = nullptr;
    if (IMatch::companion.get() == transform()) IMatch::companion = nullptr;
}

void Pet::Init() {
    if (!petModel) return;
    isInit = true;
    instance = this;
    IMatch::companion = transform();
    // The match raises OnPlay once the hero is set up: the pet follows it from here.
    if (IMatch* match = IMatch::Current.get(); match && match->player()) SetupPlayer(match->player()->transform());
}

void Pet::Init(AnimalData* data) {
    ChangeData(data);
    Init();
}

void Pet::ChangeData(AnimalData* data) {
    if (!data) return;
    const Prefab* model = data->prefabs();
    // Checked before anything is destroyed, so an animal without a model leaves the present pet in
    // place.
    if (!model) return;
    animalData = data;
    if (petModel) Object::Destroy(petModel->gameObject());
    petModel = nullptr;
    GameObject* go = Object::Instantiate(model, transform());
    go->transform()->SetLocalPosition(Vec3(0.0f));
    go->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    petModel = go->GetComponent<PetModel>();
    if (!petModel) Log::Error("Pet: template \"{}\" has no PetModel on its root", model->path());
    // Makes the shown animal the main pet, also when it came from the save in Start.
    data->SetMainPet();
}

Animator* Pet::Animator() const { return petModel ? petModel.get()->GetAnimator() : nullptr; }

int Pet::lungeCount() const {
    return static_cast<int>(std::count_if(lunges_.begin(), lunges_.end(), [](const Lunge& l) { return l.active; }));
}

void Pet::SetVelocityParam(float v) const {
    // Inside the class, Animator names the method, so the type needs its namespace.
    if (engine::Animator* a = Animator()) a->SetFloat("Velocity", v);
}

void Pet::Update() {
    if (!isInit) return;
    const float dt = Time::deltaTime();
    bool any = false;
    for (Lunge& l : lunges_)
        if (l.active) any = Advance(l, dt) || any;
    isAttack = any;
    if (!isAttack) Follow(dt);
}

void Pet::Follow(float dt) {
    if (!target) return;
    Transform* self = transform();
    const Vec3 d = target->position() - self->position();
    const float dist = glm::length(d);
    // Standing close, the pet turns to the hero's facing. A 0.02 s frame closes 0.02 * 5 = 0.1 of
    // the remaining turn, and the clamp stops frames over 0.2 s from overshooting.
    if (dist < kStandNear) {
        self->SetRotation(Quaternion::Slerp(self->rotation(), target->rotation(), std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
        SetVelocityParam(0.0f);
        return;
    }
    // Between the two distances the pet just stands, which keeps it from switching between walking
    // and turning at a single border.
    if (dist < kStandFar) {
        SetVelocityParam(0.0f);
        return;
    }
    const Vec3 desired = d / dist * MaxVelocity;
    // Steers towards the hero: the change of velocity is limited by MaxForce and divided by Mass,
    // so the pet curves into a new direction instead of snapping to it.
    const Vec3 steering = ClampLength(desired - velocity, MaxForce);
    velocity = ClampLength(velocity + steering / Mass, MaxVelocity);
    self->SetPosition(self->position() + velocity * dt);
    // The height is dropped so the pet does not tilt; with no horizontal movement there is no
    // direction to face and the old one stays.
    if (const Vec3 flat(velocity.x, 0.0f, velocity.z); glm::length(flat) > 0.0f) self->SetForward(flat);
    SetVelocityParam(glm::length(velocity));
}

void Pet::Attack(Character* attackTarget) {
    if (!isInit || !attackTarget) return;
    auto slot = std::find_if(lunges_.begin(), lunges_.end(), [](const Lunge& l) { return !l.active; });
    if (slot == lunges_.end()) return; // a dash striking more enemies than this bites the first ones
    Transform* self = transform();
    Lunge& l = *slot;
    // Clears what the entry's previous lunge left behind, such as stepping and t.
    l = Lunge{};
    l.active = true;
    l.target = attackTarget;
    l.p0 = self->position();
    l.r0 = self->rotation();
    const Vec3 d = attackTarget->transform()->position() - l.p0;
    // Fixed for the whole lunge, for the yaw and the closing step. If pet and enemy share a
    // position there is nothing to normalise, so the pet's own forward is used.
    l.direction = glm::length(d) > 0.0f ? glm::normalize(d) : self->forward();
    isAttack = true;
}

bool Pet::Advance(Lunge& l, float dt) {
    Transform* self = transform();
    if (l.stepping) {
        // Second phase: one unit along direction from where the bite happened. The call that
        // finishes it returns false, so Follow can resume in the same frame.
        l.t += dt / kStepSeconds;
        const float f = std::min(l.t, 1.0f);
        self->SetPosition(l.stepFrom + l.direction * f);
        if (l.t >= 1.0f) l.active = false;
        return l.active;
    }
    Character* victim = l.target.get();
    if (!victim) { // destroyed mid-lunge: no bite; the pet goes back to following
        l.active = false;
        return false;
    }
    l.t += dt / kLungeSeconds;
    const float f = std::clamp(l.t, 0.0f, 1.0f);
    // Aims at the victim's present position, so a moving enemy is still reached: at f = 0.5 the
    // pet is halfway between its start and where the enemy is now.
    self->SetPosition(l.p0 + f * (victim->transform()->position() - l.p0));
    // Radians to degrees, with yaw 0 along +z: a direction of (1, 0, 0) gives 90.
    const float yaw = std::atan2(l.direction.x, l.direction.z) * 57.29578f;
    self->SetRotation(Quaternion::Slerp(l.r0, Quaternion::Euler(0.0f, yaw, 0.0f), f));
    const bool outside = MapController::Manager && !MapController::Manager->IsInSideMap(self->position());
    // Leaving the map ends the approach early, and the bite still lands.
    if (l.t >= 1.0f || outside) Bite(l);
    return true;
}

void Pet::Bite(Lunge& l) {
    if (Character* victim = l.target.get(); victim && animalData) victim->Hit(animalData->attack);
    if (hitEffect) {
        const Vec3 at = hitPos ? hitPos->position() : transform()->position();
        if (GameObject* fx = ObjectPool::Spawn(hitEffect, at, Quat(1, 0, 0, 0))) ObjectPool::Despawn(fx, kHitEffectLife);
    }
    // Switches Advance to the second phase. t restarts at 0 because both phases count with it, and
    // the step begins where the pet stands now, even if the approach was cut short.
    l.stepping = true;
    l.t = 0.0f;
    l.stepFrom = transform()->position();
}
