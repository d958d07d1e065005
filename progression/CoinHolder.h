#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

/// The coin wallet and its counter. The balance lives in the saved key "total_coin" (200 on a fresh
/// install); the counter counts up or down to it over 0.25 s.
class CoinHolder : public engine::Behaviour {
public:
    static constexpr const char* CoinKey = "total_coin";
    static inline engine::Ref<CoinHolder> Instance;

    engine::Ref<engine::Text> text;
    int displayCoin = 0;
    /// The flying-coin template; its own world position is where flying coins land.
    engine::Ref<engine::GameObject> coinPrefabs;
    engine::Ref<engine::Transform> image;

    static int Coin();
    /// Stores the balance clamped to 0 .. SavedKeys::kMaxCount.
    static void SetCoin(long long v);

    /// Adds (or with a negative amount spends) and animates the counter.
    void AddCoin(int coin);
    /// False and no change when the balance is short; otherwise spends it.
    bool TryRemove(int coin);
    /// Counts the counter to `coin` (replacing a running count).
    void UpdateCoin(int coin);
    /// Grants `coin` at once and bursts 20 flying coins from `pos` to the counter, which counts up
    /// when the first lands.
    void AddFlyingCoin(const engine::Vec3& pos, int coin);
    void Shake();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Show(int value);
};
