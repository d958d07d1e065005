#pragma once

namespace engine {
class Button;
class GameObject;
class Joystick;
class RectTransform;
} // namespace engine

namespace content {

/// The game's stick over the whole of `root` (the HUD's, reused by the island).
engine::Joystick* BuildGameStick(engine::RectTransform* root);
/// The coin counter in its own canvas over the panels (a CoinHolder), as on the HUD.
engine::GameObject* BuildCoinCounterCanvas(engine::RectTransform* root);

/// A red "!" dot at the top right of a menu entry, hidden until shown.
engine::GameObject* BuildEntryBadge(engine::Button* entry);

/// Registers the arena's heads-up display under "UI/HUD" (a UIManager with its labels, stick,
/// tutorial panels and result panels) and the main menu under "UI/Main Menu" (a MenuController
/// with its title, level, coins, PLAY and entry buttons). Registers the result panels too when
/// they are not registered yet.
void RegisterArenaUiPrefabs();

} // namespace content
