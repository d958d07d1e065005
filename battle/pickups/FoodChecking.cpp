#include "battle/pickups/FoodChecking.h"

#include "battle/fighters/Character.h"
#include "battle/pickups/CollectableFood.h"
#include "battle/fighters/IMatch.h"
#include "battle/pickups/WeaponChest.h"
#include "foundation/Events.h"
#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "island/FoodHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Prefs.h"

using namespace engine;

void FoodChecking::Start() {
    if (Transform* parent = transform()->parent()) character = parent->gameObject()->GetComponent<Character>();
}

void FoodChecking::OnTriggerEnter(Collider* other) {
    Character* owner = character.get();
    if (!other || !owner) return;
    if (auto* food = other->GetComponent<CollectableFood>()) {
        // Contacts of one step arrive together: a piece another fighter took is gone already.
        if (!food->gameObject()->activeSelf()) return;
        food->gameObject()->SetActive(false);
        if (!owner->isEnemy) CollectFood();
        return;
    }
    auto* chest = other->GetComponent<WeaponChest>();
    if (!chest || owner->isEnemy) return;
    if (owner->canMove) owner->ResetPower();
    // The offer pauses the game itself, and only when it is there to lift the pause again.
    if (!WeaponChest::openOffer || !WeaponChest::openOffer())
        engine::Log::Warning("FoodChecking: the chest opened with no treasure offer to show");
    chest->OnOpen();
}

void FoodChecking::CollectFood() {
    Character* hero = character.get();
    const bool twice = IMatch::Current && IMatch::Current->HasBooster(IMatch::Booster::DoubleFood);
    const int pieces = twice ? 2 : 1;
    if (FoodHolder* holder = FoodHolder::instance.get()) {
        holder->SetFood(holder->Food() + pieces);
    } else {
        // No wallet in this scene: the stock is still saved and announced.
        Prefs::SetInt(FoodHolder::FoodKey, Prefs::GetInt(FoodHolder::FoodKey, 0) + pieces);
        Nimbrel::Events::OnFoodChanged();
    }
    if (twice) hero->PlayDoubleCollectFoodEffect();
    else hero->PlayCollectFoodEffect();
    if (auto* manager = Ostra::Common::SoundManager::Instance())
        if (auto* table = manager->SoundTable()) SoundEx::Play(table->collectFood, 1.0f);
}
