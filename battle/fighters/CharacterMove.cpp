/*
 * Moves fighters on the physics step and lets an enemy decide when to launch itself at its target.
 * FixedUpdate() steers the hero straight from `direction`, while an enemy goes through
 * EnemyMoving(), which picks a heading for Move() to step, turn and charge with. EnemyWindUp() is
 * called from Update() and reads the `power` built up that way. Both stop while `canMove` is
 * false, which the wind-up clears and EndDash() sets again.
 */
#include "battle/fighters/Character.h"

#include "battle/fighters/FighterFx.h"
#include "battle/levels/MapController.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweening.h"

#include <algorithm>
#include <cmath>

// Walking: the hero follows the stick inside the arena, an enemy wanders, keeps its distance
// to the hero and winds up a dash when the hero stands in its view.

using namespace engine;

void Character::FixedUpdate() {
    if (!canMove) return;
    if (isEnemy) {
        EnemyMoving();
        return;
    }
    if (direction.x == 0.0f && direction.z == 0.0f) return;
    const float step = Time::fixedDeltaTime() * speed;
    Vec3 pos = rb ? rb->position() : transform()->position();
    if (const MapController* map = MapController::Manager.get()) {
        // The stick is not normalised, so half a tilt walks at half speed; x and z are clamped
        // separately, so the hero slides along an edge.
        pos.x = std::clamp(pos.x + direction.x * step, float(map->mapBound.lowX), float(map->mapBound.highX));
        pos.z = std::clamp(pos.z + direction.z * step, float(map->mapBound.lowY), float(map->mapBound.highY));
    } else {
        pos += Vec3(direction.x, 0.0f, direction.z) * step;
    }
    const Quat turn = Quaternion::Euler(0.0f, glm::degrees(std::atan2(direction.x, direction.z)), 0.0f);
    if (rb) {
        rb->MovePosition(pos);
        rb->MoveRotation(turn);
    } else {
        transform()->SetPosition(pos);
        transform()->SetRotation(turn);
    }
}

Vec3 Character::Direction() const { return target ? target->position() - transform()->position() : Vec3(0.0f); }

float Character::Distance() const { return glm::length(Direction()); }

bool Character::IsInsideView() const { return glm::dot(Direction(), glm::normalize(transform()->forward())) > 0.9f; }

void Character::EnemyMoving() {
    if (!target || !isFollow) {
        FighterFx::SetBool(animator.get(), "Run", false);
        return;
    }
    FighterFx::SetBool(animator.get(), "Run", true);
    // Growing charge widens the range in which a dashing enemy heads for its target; beyond it,
    // the enemy wanders towards nextPos.
    const float range = isShot ? viewDistance : power;
    if (Distance() <= range) {
        direction = glm::normalize(Direction());
    } else {
        direction = nextPos - transform()->position();
        // A new point takes effect on the next step, as `direction` still holds the old offset.
        if (glm::length(direction) < 1.0f) GetRandomPos();
        if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    }
    const float dist = Distance();
    if (dist > distanceFollow) Move(direction);
    else if (dist < distanceFollow) Move(-direction);
    else FighterFx::SetBool(animator.get(), "Run", false);
}

void Character::StepForward(float metres) {
    Transform* t = transform();
    Vec3 pos = t->position() + glm::normalize(t->forward()) * metres;
    if (const MapController* map = MapController::Manager.get()) {
        pos.x = std::clamp(pos.x, float(map->mapBound.lowX), float(map->mapBound.highX));
        pos.z = std::clamp(pos.z, float(map->mapBound.lowY), float(map->mapBound.highY));
    }
    if (rb) rb->MovePosition(pos);
    else t->SetPosition(pos);
}

void Character::Move(const Vec3& dir) {
    // The step uses the facing from before this turn.
    StepForward(Time::fixedDeltaTime() * speed);
    Rotation(dir);
    if (isCharge) AddPower();
}

void Character::Rotation(const Vec3& dir) const { Rotation(dir, Time::fixedDeltaTime() * 5.0f); }

void Character::Rotation(const Vec3& dir, float factor) const {
    if (glm::length(Vec3(dir.x, 0.0f, dir.z)) <= 0.0f) return;
    Transform* t = transform();
    const Quat to = glm::slerp(t->rotation(), Quaternion::LookRotation(Vec3(dir.x, 0.0f, dir.z)), factor);
    if (rb) rb->MoveRotation(to);
    else t->SetRotation(to);
}

void Character::GetRandomPos() {
    const Vec3 u = Random::insideUnitSphere();
    const float a = float(Random::Range(-10, 10));
    // The point lies within 10 units of the world origin on each axis, not around the enemy.
    nextPos = Vec3(u.x * a, 0.0f, u.z * a);
}

void Character::EnemyWindUp() {
    // At scale 1, power 5 needs the target nearer than 4 units. With no target, Direction() is
    // zero and the view test fails.
    if (power * transform()->localScale().x > Distance() + 1.0f && IsInsideView()) {
        // Also keeps Update() from starting a second wind-up.
        canMove = false;
        FighterFx::SetBool(animator.get(), "Run", false);
        if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        Value(0.5f, 0.0f, 1.0f, [this](float t) {
            const Quat to = glm::slerp(transform()->rotation(), Quaternion::LookRotation(Direction()), t);
            transform()->SetRotation(to);
        });
        Value(1.0f, 0.0f, 1.0f, [this](float t) {
            // Fades from clear white to solid red; halfway it is (1, 0.5, 0.5, 0.5).
            if (arrow) arrow->SetColor(engine::Color(1.0f, 1.0f - t, 1.0f - t, t));
        }).SetEase(Ease::Linear);
        Finish([this] { ReleasePower(); });
        Sequence();
    } else if (arrow) {
        arrow->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    }
}
