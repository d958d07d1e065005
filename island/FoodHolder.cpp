/*
 * Holds the food stock in memory and mirrors each change to Prefs and the on-screen text. The
 * static helpers go through the live instance if there is one, so its copy and the saved key stay
 * equal.
 */
#include "island/FoodHolder.h"

#include "foundation/Events.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"

#include <string>

void FoodHolder::Awake() {
    instance = this;
    food_ = engine::Prefs::GetInt(FoodKey, 0);
    if (foodText) foodText->SetText(std::to_string(food_));
}

int FoodHolder::Stock() { return instance ? instance->Food() : engine::Prefs::GetInt(FoodKey, 0); }

void FoodHolder::AddFood(int amount) {
    if (instance) instance->SetFood(instance->Food() + amount);
    else engine::Prefs::SetInt(FoodKey, engine::Prefs::GetInt(FoodKey, 0) + amount);
}

void FoodHolder::SetFood(int value) {
    food_ = value;
    // Saved before the event, so listeners that read the key get the new value.
    engine::Prefs::SetInt(FoodKey, value);
    Nimbrel::Events::OnFoodChanged();
    if (foodText) foodText->SetText(std::to_string(value));
}
