/*
 * Moves the local rotation a fraction of the way to the running or idle angle on each update; at a
 * deltaTime of 0.02 s the fraction is 5 × 0.02 = 0.1 of the remaining turn.
 */
#include "foundation/Cloak.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Cloak::Update() {
    engine::Animator* a = character.get();
    if (!a) return;
    const float target = a->GetBool("Run") ? angleRun : angleIdle;
    engine::Transform* t = transform();
    t->SetLocalRotation(engine::Quaternion::Slerp(t->localRotation(), engine::Quaternion::Euler(0.0f, 0.0f, target),
                                                  kBlendRate * engine::Time::deltaTime()));
}
