#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine
class ItemMergeUI;
class MergeLab;
struct AnimalData;
struct AnimalsTable;
struct MergeRecipe;

/// The merge lab's list and rules: pick two owned animals whose recipe gives a hybrid not yet
/// owned, merge (the first merge is free, then 250 coins), watch the show, claim. After one pick
/// only the partners that complete an un-owned hybrid stay usable; after two, only the two.
class MergeListUI : public engine::Behaviour {
public:
    static constexpr int kPrice = 250;
    /// Seconds from the merge to the claim button.
    static constexpr float kClaimDelay = 2.0f;

    engine::Ref<engine::GameObject> uiPrefabs;
    AnimalsTable* animals = nullptr;
    MergeRecipe* recipe = nullptr;
    engine::Ref<engine::Transform> contentUp;
    engine::Ref<MergeLab> mergeLab;
    AnimalData* partOne = nullptr;
    AnimalData* partTwo = nullptr;
    engine::Ref<engine::GameObject> buttonClaim;
    std::vector<engine::Ref<ItemMergeUI>> itemMergeUis;
    engine::Ref<engine::Text> priceMergeText;
    bool isTest = false;
    engine::Ref<engine::Image> imageButtonMerge;

    void Merge();
    void Claim();
    AnimalData* GetResult(const AnimalData* a, const AnimalData* b) const;
    static int GetPrice();
    void UpdatePrice();
    void CheckItemLeft(AnimalData* data);
    /// The cells' choose callback.
    void Add(AnimalData* data, ItemMergeUI* item, bool isChoose);
    ItemMergeUI* FindCell(const std::string& name) const;
    /// A merge is on the stage and not yet claimed.
    bool isMerged() const { return merged_; }
    /// Builds the cells (done when the screen starts).
    void Build();

protected:
    void Start() override;
    void OnEnable() override;

private:
    bool built_ = false;
    bool merged_ = false;
};
