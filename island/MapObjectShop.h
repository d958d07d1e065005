#pragma once
class MapObjectData;

/// Buying map object levels: the rules every buy button goes through, whatever a stale cell shows.
class MapObjectShop {
public:
    enum class Result { Bought, Locked, Waiting, AllBought, ShortOfCoins };

    /// Why the next level of `data` cannot be bought now, or Bought when it can.
    static Result Check(const MapObjectData& data, int ownedAnimals, int coins);
    /// Pays the next level (through CoinHolder::TryRemove, so a short balance buys nothing) and
    /// runs the unlock step. Free levels pay nothing.
    static Result Buy(MapObjectData& data, int ownedAnimals);
    /// The unlock step: next level, its timer, the decay start, MapObjectUnlocked.
    static void Unlock(MapObjectData& data);
    /// Run after each unlock (the island moves its animals off new ground); set by the island.
    static inline void (*afterUnlock)() = nullptr;
};
