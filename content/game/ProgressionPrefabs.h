#pragma once

namespace engine {
class RectTransform;
}
class MenuController;
class NewOutfitPopup;

namespace content {

/// The menu's progression screens: "UI/Stats" (the stat upgrades and the values tab) and
/// "UI/Outfit" (the outfit chooser), placed into the menu by PlaceProgressionScreens; and the
/// new-outfit offer the result panels open, built into the HUD by BuildNewOutfitPopup.
void RegisterProgressionPrefabs();
/// Instantiates the registered screens under the menu's root and wires their entry buttons.
void PlaceProgressionScreens(MenuController* menu, engine::RectTransform* root);
/// The offer popup with its preview stage (far below the arena, filmed into the popup).
NewOutfitPopup* BuildNewOutfitPopup(engine::RectTransform* root);

} // namespace content
