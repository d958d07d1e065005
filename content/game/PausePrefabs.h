#pragma once

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace content {

/// The fight's pause: the HUD's pause button (top left) and the pause panel with the settings'
/// toggles (sound, music, vibration, aim assist), resume, restart and menu, built into the HUD's
/// root (drawn over it).
void BuildPausePanel(engine::RectTransform* hudRoot);
/// "Quit the game?" built into the main menu's root; `play` is the menu's PLAY button (uncovered
/// only while the menu is the top screen).
void BuildQuitDialog(engine::RectTransform* menuRoot, engine::Button* play);

} // namespace content
