#pragma once
#include "foundation/Node.h"

#include <vector>

namespace engine {
class Prefab;
}
class CollectableCoin;

/// The island's coins: a pool of 20 (grown when every coin is out), the bursts out of fed animals,
/// the pickup around the keeper and the point on screen the coins fly to (over the coin counter).
/// Coins still on the ground when the island goes (a scene change, the game closing) are credited.
class CollectableCoinManager : public Nimbrel::Node {
public:
    static inline engine::Ref<CollectableCoinManager> instance;
    static constexpr const char* kTemplatePath = "Prefabs/collectable.coin";
    static constexpr int kPoolSize = 20;
    static constexpr int kBurstCoins = 4;
    static constexpr int kCoinValue = 10;
    /// Seconds between two pickup chimes (a burst picked at once chimes once).
    static constexpr float kChimeGap = 0.12f;

    const engine::Prefab* collectableCoinTemplate = nullptr;
    std::vector<engine::Ref<CollectableCoin>> collectableCoins;
    /// The point the coins fly to: a child of the camera, kept over the counter's coin icon.
    engine::Ref<engine::Transform> target;
    /// Metres from the keeper: a lying coin is picked up inside `pickupRadius` and pulled
    /// towards the keeper inside `magnetRadius`.
    float pickupRadius = 0.8f;
    float magnetRadius = 2.0f;
    /// Metres in front of the camera at which the coins reach the counter.
    float flyDepth = 10.0f;

    /// An idle coin of the pool, activated; a new one when all are out.
    CollectableCoin* GetDisableCoin();
    /// Bursts four coins out of `position`.
    void ExplosionCoin(const engine::Vec3& position);
    /// Coins bursting or lying, not credited yet.
    int CoinsOnGround() const { return onGround_; }

    // Called by the coins.
    /// A coin left the ground: credit the wallet (the counter waits for the arrival), chime.
    void OnCoinPicked();
    /// A coin reached the counter: the counter counts it.
    void OnCoinArrived();
    /// Places `target` over the counter's coin icon and returns it (null: no camera or counter).
    engine::Transform* AimTarget();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    CollectableCoin* Create();
    int onGround_ = 0;
    float sinceChime_ = kChimeGap;
};
