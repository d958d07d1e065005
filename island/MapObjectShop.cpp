/*
 * Decides whether a level can be bought, takes the coins and carries out the unlock. Buy runs
 * Check, pays, then calls Unlock, which saves the new level before it tells the holder, the
 * countdown and the listeners, since these work from the saved state.
 */
#include "island/MapObjectShop.h"

#include "island/CountdownManager.h"
#include "island/FoodManager.h"
#include "island/MapObjectData.h"
#include "island/MapObjectManager.h"

#include "foundation/Events.h"
#include "progression/CoinHolder.h"

#include "engine/core/Log.h"

MapObjectShop::Result MapObjectShop::Check(const MapObjectData& data, int ownedAnimals, int coins) {
    const ObjectData* next = data.GetNextUnlockObjectData();
    // Comes before the waiting test: while the last level is still building, the answer is
    // AllBought, not Waiting.
    if (!next) return Result::AllBought;
    if (data.IsWaiting()) return Result::Waiting;
    if (ownedAnimals < data.petRequire) return Result::Locked;
    if (coins < next->price) return Result::ShortOfCoins;
    return Result::Bought;
}

MapObjectShop::Result MapObjectShop::Buy(MapObjectData& data, int ownedAnimals) {
    Result r = Check(data, ownedAnimals, CoinHolder::Coin());
    if (r != Result::Bought) return r;
    int price = data.GetNextUnlockObjectData()->price;
    if (price > 0) {
        bool paid = false;
        // The payment has the final say even after Check passed. With no CoinHolder in the scene,
        // the balance is changed through the static calls instead.
        if (CoinHolder::Instance) {
            paid = CoinHolder::Instance->TryRemove(price);
        } else if (CoinHolder::Coin() >= price) {
            CoinHolder::SetCoin(CoinHolder::Coin() - price);
            paid = true;
        }
        if (!paid) return Result::ShortOfCoins;
    }
    Unlock(data);
    return Result::Bought;
}

void MapObjectShop::Unlock(MapObjectData& data) {
    // Tests only the level and the waiting flag; animals and coins are up to Check.
    if (!data.CanUnlock()) return;
    data.UnlockNextMapObject();
    engine::Log::Info("island: bought {} level {}", data.name, data.GetUnlockedMapObjectIndex());
    if (MapObjectManager::instance) MapObjectManager::instance->OnMapObjectUnlock(&data);
    if (data.IsWaiting() && CountdownManager::instance) CountdownManager::instance->CreateCountdown(&data);
    if (afterUnlock) afterUnlock();
    if (!FoodManager::FirstTimeFeed()) {
        if (FoodManager::instance) FoodManager::instance->CountDown();
        else engine::Log::Warning("island: no food manager to start the hunger decay");
    }
    Nimbrel::Events::OnMapObjectUnlocked();
}
