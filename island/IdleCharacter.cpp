/*
 * Walks the keeper from the joystick. Update compares the stick with the last known running state
 * and calls the drag start or end on a change, then passes the stick to OnMove while it is held.
 * OnMove needs canMove, which the drag start sets, so the order within Update matters. The same
 * object is the one that NearBy measures against, and it listens for map object purchases from
 * Start until it is destroyed.
 */
#include "island/IdleCharacter.h"

#include "island/NearBy.h"

#include "foundation/Events.h"
#include "foundation/Model.h"
#include "foundation/PreventPassingThrough3D.h"
#include "progression/OutfitCollection.h"
#include "progression/OutfitManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Joystick.h"

#include <cmath>

using Callback = Nimbrel::BusEvent<>::Callback;
using Nimbrel::Application::Manager::OutfitManager;

void IdleCharacter::Awake() {
    instance = this;
    NearBy::hero = gameObject()->transform();
}

void IdleCharacter::Start() {
    // Must come before currentOutfitData is read below. A model already assigned is kept, and the
    // outfit is then not instantiated.
    OutfitManager::Initialize();
    if (!characterModel && OutfitManager::currentOutfitData && OutfitManager::currentOutfitData->outfitObject) {
        engine::GameObject* go =
            engine::Object::Instantiate(OutfitManager::currentOutfitData->outfitObject, gameObject()->transform());
        go->transform()->SetLocalPosition(engine::Vec3(0.0f));
        go->transform()->SetLocalScale(engine::Vec3(0.6f));
        characterModel = go->GetComponent<Model>();
    }
    if (characterModel && !animator) animator = characterModel->Animator();
    if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>();
    if (!preventPassingThrough3D) preventPassingThrough3D = gameObject()->GetComponent<PreventPassingThrough3D>();
    Nimbrel::Events::MapObjectUnlocked.Subscribe(Callback::Bind(this, &IdleCharacter::OnMapObjectUnlocked));
}

void IdleCharacter::OnDestroy() {
    Nimbrel::Events::MapObjectUnlocked.Unsubscribe(Callback::Bind(this, &IdleCharacter::OnMapObjectUnlocked));
    // Clears the shared reference only if it still points here, so a newer keeper that has taken
    // it over keeps it.
    if (instance.get() == this) instance = nullptr;
}

void IdleCharacter::Update() {
    if (!joystick) return;
    engine::Vec2 d = joystick->Direction();
    // The squared length is compared, so the dead zone is a push of 0.01.
    bool held = d.x * d.x + d.y * d.y > 1e-4f;
    if (held != running_) held ? OnDragAction() : OnEndDragAction();
    if (held) OnMove(d);
}

void IdleCharacter::OnMove(engine::Vec2 delta) {
    if (!canMove) return;
    engine::Vec3 d(delta.x, 0.0f, delta.y);
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    if (len < 1e-4f) return;
    // Only the heading is kept, so a half push walks as fast as a full one.
    d /= len;
    engine::Transform* t = gameObject()->transform();
    engine::Vec3 candidate = t->position() + d * speed * engine::Time::deltaTime();
    float r = std::sqrt(candidate.x * candidate.x + candidate.z * candidate.z);
    // Pulls a step beyond the edge back onto the circle: (0, 0, 13) becomes (0, 0, 12.5). The
    // keeper can thus slide along the edge instead of stopping at it.
    if (r > walkRadius) candidate *= walkRadius / r;
    candidate.y = 0.0f;
    // A blocked step leaves the position alone, but the keeper still turns below.
    if (!preventPassingThrough3D || preventPassingThrough3D->CheckCanThrough(candidate)) t->SetPosition(candidate);
    // Half-way towards the stick's heading each step.
    engine::Quat target = engine::Quaternion::LookRotation(d);
    t->SetRotation(engine::Quaternion::Slerp(t->rotation(), target, 0.5f));
}

void IdleCharacter::OnDragAction() {
    canMove = true;
    running_ = true;
    if (animator) animator->SetBool("Run", true);
}

void IdleCharacter::OnEndDragAction() {
    canMove = false;
    running_ = false;
    if (animator) animator->SetBool("Run", false);
}

void IdleCharacter::OnMapObjectUnlocked() { gameObject()->transform()->SetLocalPosition(engine::Vec3(0.0f)); }

void IdleCharacter::PlayDecreaseEffect() {
    if (decrease100Effect) decrease100Effect->Play();
}
