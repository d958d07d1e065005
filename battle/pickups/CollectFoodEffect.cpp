/*
 * Replays one particle system; the double version queues its second burst on a delay that tests a
 * Ref first.
 */
#include "battle/pickups/CollectFoodEffect.h"

#include "engine/render/ParticleSystem.h"

using namespace engine;

void CollectFoodEffect::PlayEffect() {
    if (particle) particle->Play();
}

void CollectFoodEffect::PlayDoubleEffect() {
    PlayEffect();
    Ref<CollectFoodEffect> self = this;
    Delay(0.18f, [self] {
        if (self) self->PlayEffect();
    });
    Sequence();
}
