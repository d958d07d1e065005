#pragma once
#include "foundation/Node.h"

namespace engine {
class Countdown;
}
class MapObjectData;

/// The island's hunger points. Survives scene loads (the first one lives for the run), so decay
/// and build bonuses also happen during fights. Saved as "HungerPoint" (10), "MaxHungerPoint" (20)
/// and "FirstTimeFeed" (decay runs once it is 1).
class FoodManager : public Nimbrel::Node {
public:
    static inline engine::Ref<FoodManager> instance;

    /// Points removed per decay tick.
    static constexpr float decreasePoint = 0.2f;
    /// Seconds of game time between decay ticks: a full bar of 20 lasts 10 minutes of play.
    static constexpr float kTickSeconds = 6.0f;

    engine::Ref<engine::Countdown> countdown;

    static float HungerPoint();
    /// Stored clamped to [0, MaxHungerPoint]; raises HungerPointChanged.
    static void SetHungerPoint(float value);
    static float MaxHungerPoint();
    static void SetMaxHungerPoint(float value);
    static bool FirstTimeFeed();

    /// Starts the decay at the first feeding or map object purchase.
    void CountDown();
    /// One decay tick.
    void OnFloor();
    /// A finished build raises the maximum and the current points by its bonus.
    static void OnMapObjectUnlock(const MapObjectData& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
