/*
 * Sells food piles and feeds them to animals piece by piece. Buy takes the stock and raises
 * FoodBought, which CreateFoods answers by building the pile; animals then reach Feed through the
 * two hooks set on IdleAnimal. foodQty is the shared state: above zero it blocks another purchase
 * and allows feeding, and it also tells which pieces are still on the pile.
 */
#include "island/FoodEntitiesManager.h"

#include "island/FoodData.h"
#include "island/FoodHolder.h"
#include "island/FoodManager.h"
#include "island/IdleAnimal.h"

#include "foundation/Events.h"
#include "services/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Tweening.h"

using FoodCallback = Nimbrel::BusEvent<FoodData*>::Callback;

void FoodEntitiesManager::Awake() {
    instance = this;
    Nimbrel::Events::FoodBought.Subscribe(FoodCallback::Bind(this, &FoodEntitiesManager::CreateFoods));
    IdleAnimal::hasFood = [] { return instance && instance->hasFood(); };
    IdleAnimal::feed = [](IdleAnimal* a) {
        if (instance) instance->Feed(a);
    };
}

void FoodEntitiesManager::OnDestroy() {
    Nimbrel::Events::FoodBought.Unsubscribe(FoodCallback::Bind(this, &FoodEntitiesManager::CreateFoods));
    // The hooks are cleared only by the current manager, so an old one destroyed late does not cut
    // off its successor.
    if (instance.get() == this) {
        instance = nullptr;
        IdleAnimal::hasFood = nullptr;
        IdleAnimal::feed = nullptr;
    }
}

// For video food, true means only that the video was started; stock is taken later, and only if it
// was watched.
bool FoodEntitiesManager::Buy(FoodData* food) {
    if (!food || (instance && instance->hasFood())) return false;
    int stock = FoodHolder::instance ? FoodHolder::instance->Food() : engine::Prefs::GetInt(FoodHolder::FoodKey, 0);
    if (stock < food->price) return false;
    // Reads the stock again instead of using the amount checked above, because it may have changed
    // while a video played.
    auto pay = [food] {
        int now = FoodHolder::instance ? FoodHolder::instance->Food() : engine::Prefs::GetInt(FoodHolder::FoodKey, 0);
        if (now < food->price) return; // spent meanwhile
        if (FoodHolder::instance) FoodHolder::instance->SetFood(now - food->price);
        else {
            engine::Prefs::SetInt(FoodHolder::FoodKey, now - food->price);
            // SetFood() raises this event itself; without a wallet object it has to be raised
            // here.
            Nimbrel::Events::OnFoodChanged();
        }
        Nimbrel::Events::OnFoodBought(food);
    };
    if (food->foodType == FoodType::Normal) {
        pay();
        return true;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsRewardedAdReady()) return false;
    ads->ShowReward([pay](bool watched) {
        if (watched) pay();
    }, "buy_food");
    return true;
}

void FoodEntitiesManager::CreateFoods(FoodData* food) {
    if (foodQty > 0 || !food) return;
    currentFoodData = food;
    // Eaten pieces are only hidden, so the previous pile's objects are still here to be destroyed.
    for (auto& p : petFoods)
        if (p) engine::Object::Destroy(p.get());
    petFoods.clear();
    engine::Transform* root = foodRoot ? foodRoot.get() : gameObject()->transform();
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject* piece = spawnPiece ? spawnPiece(*food, root) : engine::GameObject::Create("PetFood", root);
        // Layers of four, one layer an animal: the top layer leaves first.
        const int layer = i / kPerFeed, slot = i % kPerFeed;
        // Piece 5, for example, is layer 1, slot 1: x 0.16, y 0.1, z -0.12.
        piece->transform()->SetLocalPosition(engine::Vec3(slot % 2 ? 0.16f : -0.16f, 0.1f * static_cast<float>(layer),
                                                          slot / 2 ? 0.12f : -0.12f));
        petFoods.emplace_back(piece);
    }
    foodQty = kPieces;
}

void FoodEntitiesManager::Feed(IdleAnimal* animal) {
    if (foodQty <= 0 || !animal || !currentFoodData) return;
    // Lowered at once, before any piece has flown, so the next animal gets the next layer. From 20
    // it drops to 16, and the loop below takes pieces 19, 18, 17 and 16.
    foodQty -= kPerFeed;
    engine::Vec3 to = animal->gameObject()->transform()->position() + engine::Vec3(0, 0.8f, 0);
    for (int k = 0; k < kPerFeed; ++k) {
        int index = foodQty + kPerFeed - 1 - k;
        if (index < 0 || index >= static_cast<int>(petFoods.size()) || !petFoods[static_cast<size_t>(index)]) continue;
        engine::GameObject* piece = petFoods[static_cast<size_t>(index)].get();
        engine::Vec3 world = piece->transform()->position();
        // Detached so the flying piece no longer moves with whoever carries the pile.
        piece->transform()->SetParent(nullptr, true);
        piece->transform()->SetPosition(world);
        engine::Ref<engine::GameObject> ref = piece;
        engine::DOMove(piece->transform(), to, 0.6f)
            .SetDelay(0.2f * static_cast<float>(k))
            .SetLink(piece)
            .OnComplete([ref] {
                if (ref) ref->SetActive(false);
            });
    }
    // Hunger rises right away, not when the pieces land: a point of 1 adds 4, up to the maximum.
    FoodManager::SetHungerPoint(FoodManager::HungerPoint() + currentFoodData->point * kPerFeed);
    // The very first feeding is what starts hunger decay.
    if (!FoodManager::FirstTimeFeed() && FoodManager::instance) FoodManager::instance->CountDown();
}
