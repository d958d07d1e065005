/*
 * Replays a swing's particles from empty: the clear comes before activation, so nothing left from
 * an earlier swing shows.
 */
#include "battle/weapons/WeaponEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void WeaponEffect::Play() {
    if (!particles) particles = gameObject()->GetComponentInChildren<engine::ParticleSystem>(true);
    if (particles) particles->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    gameObject()->SetActive(true);
    if (particles) particles->Play();
}
