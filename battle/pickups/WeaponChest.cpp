/*
 * Opens the chest, running the lid's tween on unscaled time because the offer may have paused the
 * game.
 */
#include "battle/pickups/WeaponChest.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweening.h"

using namespace engine;

void WeaponChest::OnOpen() {
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    if (effect) effect->Play();
    if (up) DOLocalRotate(up->transform(), kOpenLid, kOpenSeconds).SetUpdate(true);
}
