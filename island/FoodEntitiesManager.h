#pragma once
#include "foundation/Node.h"

#include <vector>

class FoodData;
class IdleAnimal;

/// The pile of bought food the keeper carries: 20 pieces, four eaten by each animal it walks up to.
/// Not saved: leaving the island drops what is left.
class FoodEntitiesManager : public Nimbrel::Node {
public:
    static inline engine::Ref<FoodEntitiesManager> instance;
    static constexpr int kPieces = 20;
    static constexpr int kPerFeed = 4;

    /// Where the pile sits (the keeper's back); set by the scene.
    engine::Ref<engine::Transform> foodRoot;
    /// Builds one piece of a food's look under a parent (set by the scene).
    static inline engine::GameObject* (*spawnPiece)(const FoodData& food, engine::Transform* parent) = nullptr;
    FoodData* currentFoodData = nullptr;
    int foodQty = 0;
    std::vector<engine::Ref<engine::GameObject>> petFoods;

    bool hasFood() const { return foodQty > 0; }
    void CreateFoods(FoodData* food);
    void Feed(IdleAnimal* animal);
    /// Buys a pile: normal food pays stock at once, video food after a watched video. False when
    /// refused (short stock, a pile still carried, no video ready).
    static bool Buy(FoodData* food);

protected:
    void Awake() override;
    void OnDestroy() override;
};
