#pragma once

namespace content {

/// Registers the arena's heads-up display under "UI/HUD" (a UIManager with its labels, stick,
/// tutorial panels and result panels) and the main menu under "UI/Main Menu" (a MenuController
/// with its title, level, coins, PLAY and entry buttons). Registers the result panels too when
/// they are not registered yet.
void RegisterArenaUiPrefabs();

} // namespace content
