#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

/// Five stars and a rate button: five stars open the game's store page and remember it ("Rate"
/// = 1); fewer do nothing (the panel's close leaves).
class RatingPanel : public engine::Behaviour {
public:
    static constexpr const char* kRateKey = "Rate";
    /// Children are the five star slots; each slot's first child is its filled star.
    engine::Ref<engine::Transform> starHolder;
    int currentStar = 5;

    void Choose(int index);
    void Rate();
    /// The store page of this game, from the service settings' store id.
    static std::string StoreUrl();

protected:
    void Start() override;
};
