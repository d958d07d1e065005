#pragma once
#include "foundation/Node.h"

#include <string>
#include <utility>
#include <vector>

class IdleAnimal;
class Indicator;
class Tomb;

/// Spawns the owned animals on the island: all of them up to ten, ten random ones beyond.
class AnimalCreator : public Nimbrel::Node {
public:
    static inline engine::Ref<AnimalCreator> instance;
    static constexpr int kMaxAnimals = 10;

    std::vector<engine::Ref<IdleAnimal>> idleAnimals;
    /// The tombs placed on this visit, and the screen-edge arrow each one took (none when the
    /// scene has no indicators or the pool ran out).
    std::vector<engine::Ref<Tomb>> tombs;
    std::vector<std::pair<engine::Ref<Tomb>, engine::Ref<Indicator>>> pairIndicators;

    void Init();
    void CreateAnimals();
    IdleAnimal* CreateAnimal(const std::string& species);
    void RepositionAnimals();
    /// Hunger was 0 on arrival: one tomb per owned species (at most ten) on free ground.
    void CreateTombs();
    /// Hunger reached 0 here: every roaming animal becomes a tomb where it stands.
    void CreateTomsFromAnimals();
    /// Each standing tomb's arrow points from the keeper to it; a cleared tomb's arrow is let go.
    void UpdateIndicators();
    /// Owned species (the collected-animals record).
    static int GetUnlockedAnimalQty();
    static std::vector<std::string> OwnedSpecies();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PairWithArrow(Tomb* tomb);
    void OnFoodBought(class FoodData* food);
    void OnHungerPointChanged();
};
