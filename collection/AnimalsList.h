#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tessaly::UI {
class SwipeControl;
}
class AnimalSelectUI;
struct AnimalData;
struct AnimalsTable;

/// The pet list of the pet screen: every owned animal, nine to a page on a swipe strip, opening on
/// the current pet's page. Tapping an animal makes it the companion (Pet::ChangePet).
class AnimalsList : public engine::Behaviour {
public:
    static constexpr int kPerPage = 9;
    /// Set by whoever grants an animal: the next enabling rebuilds the pages.
    static inline bool Refresh = false;

    engine::Ref<Tessaly::UI::SwipeControl> swipeControl;
    std::vector<AnimalsTable*> animalsTable;
    bool isInit = false;
    engine::Event<> onEnable;

    void Init();
    /// Builds the pages unless built (the list's start does it too).
    void EnsureBuilt();
    void OnSelect(AnimalSelectUI* item);
    /// The entry showing `name`, or null (for the bot and tests).
    AnimalSelectUI* FindEntry(const std::string& name) const;
    /// Index of the page built for the current pet.
    int currentPetPage() const { return petPage_; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    int petPage_ = 0;
    std::vector<AnimalData*> group_;
};
