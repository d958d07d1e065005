/*
 * Subscribes to the animator on its own object while enabled and turns one named clip event into a
 * plain Attack event, so listeners need not know the animator.
 */
#include "battle/variants/EnemyAttackListener.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

using namespace engine;

void EnemyAttackListener::OnEnable() {
    Node::OnEnable();
    animator_ = gameObject()->GetComponent<Animator>();
    if (Animator* a = animator_.get())
        a->onAnimationEvent().AddListener(Event<const AnimationEvent&>::Callback::Bind(this, &EnemyAttackListener::OnAnimationEvent));
}

void EnemyAttackListener::OnDisable() {
    // Uses the animator stored on enabling, so the callback is removed from the one it was added
    // to.
    if (Animator* a = animator_.get())
        a->onAnimationEvent().RemoveListener(Event<const AnimationEvent&>::Callback::Bind(this, &EnemyAttackListener::OnAnimationEvent));
    Node::OnDisable();
}

void EnemyAttackListener::OnAnimationEvent(const AnimationEvent& e) {
    if (e.name == kEventName) OnAttack();
}
