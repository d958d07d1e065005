/*
 * Defines the storage of the static bus events and the one call that empties them together. The
 * events are independent objects with no common list, so a new one needs its declaration in the
 * class, a definition here and a line in ClearAll; without that last line its subscribers would
 * outlive a clear.
 */
#include "foundation/Events.h"

namespace Nimbrel {

BusEvent<> Events::ButtonDown;
BusEvent<> Events::ButtonUp;
BusEvent<> Events::ButtonClicked;
BusEvent<> Events::PointerDown;
BusEvent<engine::Vec2> Events::PointerDownPosition;
BusEvent<> Events::PointerUp;
BusEvent<engine::Vec2> Events::PointerMove;
BusEvent<> Events::ApplicationStarted;
BusEvent<MapObjectData*> Events::CountdownChangeValue;
BusEvent<MapObjectData*> Events::CountdownComplete;
BusEvent<> Events::MapObjectUnlocked;
BusEvent<> Events::HungerPointChanged;
BusEvent<> Events::FoodChanged;
BusEvent<FoodData*> Events::FoodBought;
BusEvent<Events::WeaponData*> Events::WeaponSelected;
BusEvent<Events::WeaponData*> Events::UnlockWeapon;
BusEvent<> Events::FightStarted;
BusEvent<> Events::OutfitChanged;
BusEvent<> Events::NewAnimalUnlocked;
BusEvent<> Events::CharacterStatsChanged;
BusEvent<> Events::PetChanged;

// Each event is cleared on its own, not all in one atomic step. A raise already under way holds
// its own snapshot and still calls the rest of it.
void Events::ClearAll() {
    ButtonDown.Clear();
    ButtonUp.Clear();
    ButtonClicked.Clear();
    PointerDown.Clear();
    PointerDownPosition.Clear();
    PointerUp.Clear();
    PointerMove.Clear();
    ApplicationStarted.Clear();
    CountdownChangeValue.Clear();
    CountdownComplete.Clear();
    MapObjectUnlocked.Clear();
    HungerPointChanged.Clear();
    FoodChanged.Clear();
    FoodBought.Clear();
    WeaponSelected.Clear();
    UnlockWeapon.Clear();
    FightStarted.Clear();
    OutfitChanged.Clear();
    NewAnimalUnlocked.Clear();
    CharacterStatsChanged.Clear();
    PetChanged.Clear();
}

} // namespace Nimbrel
