#pragma once

class MenuController;

namespace content {

/// "UI/TutorialsClick": the tutorial overlay (dim, frame, hand, speech panel), over the menu and
/// its screens.
void RegisterTutorialPrefabs();
/// The menu's first-time sequences. The stats one is authored; the pet and merge ones stay empty
/// (and so never start) until the pet book and the lab are in the menu.
void AuthorMenuTutorials(MenuController* menu);

} // namespace content
