#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Button;
class GameObject;
class Image;
class Prefab;
class Text;
class Toggle;
} // namespace engine
class AnimalsList;
class MergeLab;
class MergeListUI;
class PetdexManager;

/// The menu's pet screen ("UI/Pet Book"): three tabs over one panel, the pet list, the merge lab
/// (its 3D stage stands in front of the camera while the tab is open) and the pet book.
class PetScreen : public engine::Behaviour {
public:
    enum Tab { Pets = 0, Lab = 1, Book = 2 };
    static constexpr const char* kPrefabPath = "UI/Pet Book";
    static constexpr const char* kStagePath = "Prefabs/Merge Lab Stage";
    /// Where the stage stands in front of the camera, metres along its forward and up.
    static constexpr float kStageDistance = 13.0f;
    static constexpr float kStageRise = 4.6f;

    std::array<engine::Ref<engine::Button>, 3> tabs;
    std::array<engine::Ref<engine::GameObject>, 3> pages;
    std::array<engine::Ref<engine::Image>, 3> tabFaces;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<AnimalsList> animalsList;
    engine::Ref<MergeListUI> mergeList;
    engine::Ref<PetdexManager> petdex;
    engine::Ref<engine::GameObject> stage;
    /// Shown over the panel per tab (the companion card, the lab hint, the book's counter).
    std::array<engine::Ref<engine::GameObject>, 3> topCards;
    /// Covers the arena except on the lab's tab.
    engine::Ref<engine::GameObject> veil;
    /// "Companion: ..." on the pets tab.
    engine::Ref<engine::Text> companionLabel;
    /// Shown on the pets tab while no animal is owned.
    engine::Ref<engine::GameObject> emptyLabel;
    /// Raised when the screen closes (the menu shows its buttons again).
    engine::Event<> onClosed;

    void Show(int tab = Pets);
    void Hide();
    void ShowTab(int tab);
    int currentTab() const { return tab_; }
    static engine::Ref<PetScreen> Current;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PlaceStage();
    void RefreshCompanion();
    void OnPets() { ShowTab(Pets); }
    void OnLab() { ShowTab(Lab); }
    void OnBook() { ShowTab(Book); }
    int tab_ = Pets;
    bool wired_ = false;
};
