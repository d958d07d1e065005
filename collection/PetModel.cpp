/*
 * Looks up the model's Animator on first request and keeps it for later calls.
 */
#include "collection/PetModel.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

engine::Animator* PetModel::GetAnimator() {
    if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    return animator.get();
}

void PetModel::Awake() { GetAnimator(); }
