#pragma once
#include "foundation/Node.h"

#include <string>
#include <vector>

class IdleAnimal;

/// Spawns the owned animals on the island: all of them up to ten, ten random ones beyond.
class AnimalCreator : public Nimbrel::Node {
public:
    static inline engine::Ref<AnimalCreator> instance;
    static constexpr int kMaxAnimals = 10;

    std::vector<engine::Ref<IdleAnimal>> idleAnimals;

    void Init();
    void CreateAnimals();
    IdleAnimal* CreateAnimal(const std::string& species);
    void RepositionAnimals();
    /// Hunger was 0 on arrival: one tomb per owned species (at most ten) on free ground.
    void CreateTombs();
    /// Hunger reached 0 here: every roaming animal becomes a tomb where it stands.
    void CreateTomsFromAnimals();
    /// Owned species (the collected-animals record).
    static int GetUnlockedAnimalQty();
    static std::vector<std::string> OwnedSpecies();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnFoodBought(class FoodData* food);
    void OnHungerPointChanged();
};
