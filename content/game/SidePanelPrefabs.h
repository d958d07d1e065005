#pragma once

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine
class MenuController;

namespace content {

/// "UI/Loading": the loading overlay (the run's first one asks for the app-open advertisement).
void RegisterSidePanelPrefabs();
/// The rating panel under the HUD's `root`, inactive: five stars, RATE and LATER.
engine::GameObject* BuildRatePanel(engine::RectTransform* root);
/// The menu's settings button (top left) and its popup with the sound, music, vibration and aim
/// toggles.
void BuildMenuSettings(MenuController* menu, engine::RectTransform* root, engine::RectTransform* top);

} // namespace content
