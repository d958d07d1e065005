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
    /// Credits `coin` at once but leaves it off the counter until `Release` (a coin on its way to
    /// it): the balance is safe whatever happens to the coin, and the counter counts on arrival.
    void Hold(int coin);
    void Release(int coin);
    /// Credited coins the counter does not show yet.
    int held() const { return held_; }
    void Shake();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Show(int value);
    /// What the counter counts to: the balance less the coins still on their way.
    int Shown() const;
    int held_ = 0;
};
