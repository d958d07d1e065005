#include "content/game/OutfitPrefabs.h"

#include "content/models/HumanoidRig.h"
#include "foundation/Model.h"
#include "foundation/Node.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

using namespace engine;

namespace content {

void RegisterOutfitPrefabs() {
    for (const HumanoidLook& look : HumanoidRig::Outfits()) {
        std::string name = look.name;
        Prefab::Register("Prefabs/Outfits/" + name, [name] {
            const HumanoidLook* l = HumanoidRig::FindOutfit(name);
            GameObject* go = HumanoidRig::Build(l ? *l : HumanoidRig::Hero());
            auto* model = go->AddComponent<Model>();
            model->Reset();
            if (Transform* w = go->transform()->FindDeep("WeaponRoot"))
                model->weaponRoot = w->gameObject()->AddComponent<Nimbrel::Node>();
            if (Transform* f = go->transform()->FindDeep("FoodRoot"))
                model->foodRoot = f->gameObject()->AddComponent<Nimbrel::Node>();
            return go;
        }, name);
    }
}

} // namespace content
