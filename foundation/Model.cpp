/*
 * Picks up the animator at wake-up unless one was assigned, and asks its rig for a bone on each
 * call.
 */
#include "foundation/Model.h"

engine::Transform* Model::HitPos() const {
    engine::Animator* a = animator.get();
    return a ? a->GetBoneTransform(engine::HumanBodyBones::LeftFoot) : nullptr;
}

void Model::Reset() { animator = GetComponent<engine::Animator>(); }

void Model::Awake() {
    if (!animator) Reset();
}
