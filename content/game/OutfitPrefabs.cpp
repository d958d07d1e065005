/*
 * Registers two factories for each outfit in HumanoidRig: a ragdoll, and a fighter model that is
 * given the path of that ragdoll.
 */
#include "content/game/OutfitPrefabs.h"

#include "content/game/ArenaPrefabs.h"
#include "content/models/HumanoidRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

using namespace engine;

namespace content {

void RegisterOutfitPrefabs() {
    for (const HumanoidLook& look : HumanoidRig::Outfits()) {
        std::string name = look.name;
        const std::string ragdoll = "Prefabs/Ragdolls/Outfits/" + name;
        Prefab::Register(ragdoll, [name] {
            // Looked up again by name, so the factory keeps no reference to the loop's outfit; an
            // unknown name falls back to the hero.
            const HumanoidLook* l = HumanoidRig::FindOutfit(name);
            return BuildRagdoll(l ? *l : HumanoidRig::Hero());
        }, "Ragdoll " + name);
        Prefab::Register("Prefabs/Outfits/" + name, [name, ragdoll] {
            const HumanoidLook* l = HumanoidRig::FindOutfit(name);
            return BuildFighterModel(l ? *l : HumanoidRig::Hero(), ragdoll);
        }, name);
    }
}

} // namespace content
