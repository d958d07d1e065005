#pragma once
#include "foundation/Entity.h"

namespace engine {
class Text;
}

/// The food wallet: pieces picked up in battle, spent on the island. Saved as "food_qty".
class FoodHolder : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr const char* FoodKey = "food_qty";
    static inline engine::Ref<FoodHolder> instance;

    engine::Ref<engine::Text> foodText;

    int Food() const { return food_; }
    /// The stock, from the wallet on screen or else the saved key (scenes without a counter).
    static int Stock();
    /// Adds to the stock through the wallet on screen when there is one, else to the saved key.
    static void AddFood(int amount);
    /// Stores the stock, raises FoodChanged and shows it. Never clamped: spenders check first.
    void SetFood(int value);

protected:
    void Awake() override;

private:
    int food_ = 0;
};
