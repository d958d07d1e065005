/*
 * Runs a stationary caster whose attacks are paced by animation events. The cast cue reaches
 * OnAnimationEvent from the model's animator and only sets a trigger; the ball is launched later,
 * when attackListener raises Attack and OnAttack runs. Balls are switched off and on again, and
 * GetFireBall takes the first inactive one as free. Both subscriptions must be undone with the
 * same object and method they were made with, which OnDestroy does before the base class tears
 * down.
 */
#include "battle/variants/CharacterMage.h"

#include "battle/variants/EnemyAttackListener.h"
#include "battle/variants/EnemyMageFireBall.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

using namespace engine;

void CharacterMage::Awake() {
    Character::Awake();
    if (EnemyAttackListener* l = attackListener.get())
        l->Attack.AddListener(Event<>::Callback::Bind(this, &CharacterMage::OnAttack));
    fireBalls.reserve(kPoolSize * 2);
    for (int i = 0; i < kPoolSize; ++i) NewFireBall();
}

void CharacterMage::OnDestroy() {
    if (EnemyAttackListener* l = attackListener.get())
        l->Attack.RemoveListener(Event<>::Callback::Bind(this, &CharacterMage::OnAttack));
    Listen(false);
    Character::OnDestroy();
}

void CharacterMage::Init(Model* m) {
    // Unsubscribing first keeps a repeated Init from adding the callback twice, and subscribing
    // last picks up whatever animator the base Init leaves in place.
    Listen(false);
    Character::Init(m);
    Listen(true);
}

void CharacterMage::Listen(bool on) {
    const auto cb = Event<const AnimationEvent&>::Callback::Bind(this, &CharacterMage::OnAnimationEvent);
    if (!on) {
        // Removal goes through listened_, the animator that was really subscribed to, because the
        // animator field may point to another one by now.
        if (Animator* a = listened_.get()) a->onAnimationEvent().RemoveListener(cb);
        listened_ = nullptr;
        return;
    }
    listened_ = animator;
    if (Animator* a = listened_.get()) a->onAnimationEvent().AddListener(cb);
}

void CharacterMage::OnAnimationEvent(const AnimationEvent& e) {
    if (e.name == kCastEvent) OnFoor();
}

void CharacterMage::Attack() {
    if (Animator* a = animator.get()) a->SetTrigger("MageAttack");
}

void CharacterMage::OnFoor() {
    // Not before the match releases it, nor while it reels from a hit.
    if (!isDead && canAttack && isFollow && HaveTarget()) Attack();
}

EnemyMageFireBall* CharacterMage::NewFireBall() {
    if (!fireBallTemplate) {
        Log::Error("CharacterMage: no fireball template");
        return nullptr;
    }
    GameObject* copy = Object::Instantiate(fireBallTemplate);
    EnemyMageFireBall* ball = copy ? copy->GetComponent<EnemyMageFireBall>() : nullptr;
    if (!ball) {
        Log::Error("CharacterMage: the fireball template has no EnemyMageFireBall");
        // The copy is of no use without the component, so it is destroyed before it can linger in
        // the scene.
        if (copy) Object::Destroy(copy);
        return nullptr;
    }
    ball->character = this;
    // Inactive means free to GetFireBall, so a new ball has to be switched off before it joins the
    // pool.
    copy->SetActive(false);
    fireBalls.emplace_back(ball);
    return ball;
}

EnemyMageFireBall* CharacterMage::GetFireBall() {
    for (const Ref<EnemyMageFireBall>& b : fireBalls)
        if (b && !b->gameObject()->activeSelf()) return b.get();
    return NewFireBall();
}

void CharacterMage::OnAttack() {
    // The throw comes well after the cue, so the mage can die in between; the cast then yields no
    // ball.
    if (isDead) return;
    EnemyMageFireBall* ball = GetFireBall();
    if (!ball) return;
    Transform* from = attackTransform ? attackTransform.get() : transform();
    Transform* t = ball->transform();
    t->SetPosition(from->position());
    t->SetRotation(Quaternion::LookRotation(glm::normalize(transform()->forward())));
    // Activation comes last, so the ball's OnEnable resets its age and hit flag with the launch
    // pose already set.
    ball->gameObject()->SetActive(true);
}

void CharacterMage::FollowPlayer() {
    if (!isFollow || !target) return;
    const Vec3 to = Direction();
    // A target straight above or below has no horizontal bearing, so the mage keeps its facing.
    if (glm::length(Vec3(to.x, 0.0f, to.z)) <= 0.0f) return;
    Rotation(glm::normalize(to), kTurn);
}

void CharacterMage::Update() { KeepRegistering(); }

void CharacterMage::FixedUpdate() { FollowPlayer(); }
