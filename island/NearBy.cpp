/*
 * Measures the straight-line distance to the hero; exactly `distance` away still counts as near,
 * and no hero means not near.
 */
#include "island/NearBy.h"

#include "engine/core/Transform.h"

using namespace engine;

Transform* NearBy::GetIdleCharacter() {
    if (!idleCharacter) idleCharacter = hero;
    return idleCharacter.get();
}

bool NearBy::IsNearByCharacter() {
    Transform* character = GetIdleCharacter();
    if (!character) return false;
    return glm::distance(transform()->position(), character->position()) <= distance;
}
