/*
 * Keeps the trigger collider off for the first second, then magnetises food that enters it.
 */
#include "battle/pickups/FoodMagnet.h"

#include "battle/pickups/CollectableFood.h"

#include "engine/physics/Collider.h"

using namespace engine;

void FoodMagnet::Start() {
    // A collider assigned beforehand wins over the one on this object.
    if (!collider) collider = GetComponent<Collider>();
    if (!collider) return;
    collider->SetEnabled(false);
    Ref<Collider> c = collider;
    Delay(1.0f, [c] {
        if (c) c->SetEnabled(true);
    });
    Sequence();
}

void FoodMagnet::OnTriggerEnter(Collider* other) {
    if (!other) return;
    if (auto* food = other->GetComponent<CollectableFood>()) food->Magnet();
}
