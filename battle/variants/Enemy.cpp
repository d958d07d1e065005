/*
 * Keeps a simple fighter within a band of distances from its target, with all decisions made in
 * FixedUpdate. Outside the band it calls Move with the direction to or from the target; inside it,
 * or without a target, it only stops the run animation.
 */
#include "battle/variants/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

using namespace engine;

void Enemy::Start() {
    if (!rb) rb = gameObject()->GetComponent<Rigidbody>();
    if (!animator) animator = gameObject()->GetComponentInChildren<Animator>();
    isFollow = true;
}

void Enemy::SetRun(bool run) {
    if (Animator* a = animator.get()) a->SetBool("Run", run);
}

void Enemy::FixedUpdate() {
    if (!target || !isFollow) {
        SetRun(false);
        return;
    }
    SetRun(true);
    const Vec3 to = target->position() - transform()->position();
    const float d = glm::length(to);
    if (d > kFar) Move(to);
    else if (d < kNear) Move(-to);
    else SetRun(false);
}

void Enemy::Move(const Vec3& dir) {
    const float dt = Time::fixedDeltaTime();
    Transform* t = transform();
    // Movement follows the current forward while dir only steers, so a reversal is walked as a
    // curve.
    const Vec3 pos = t->position() + glm::normalize(t->forward()) * (speed * dt);
    const Vec3 flat(dir.x, 0.0f, dir.z);
    const Quat turn = glm::length(flat) > 0.0f
                          ? glm::slerp(t->rotation(), Quaternion::LookRotation(flat), std::min(1.0f, dt * kTurnRate))
                          : t->rotation();
    if (Rigidbody* body = rb.get()) {
        body->MovePosition(pos);
        body->MoveRotation(turn);
    } else {
        t->SetPosition(pos);
        t->SetRotation(turn);
    }
}
