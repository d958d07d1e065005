#pragma once

class MenuController;

namespace content {

/// "UI/TutorialsClick": the tutorial overlay (dim, frame, hand, speech panel), over the menu and
/// its screens; and the island's build tutorial drawn on it.
void RegisterTutorialPrefabs();
/// The menu's first-time sequences: pets (second menu), merge (third, until the first hybrid),
/// stats (fourth).
void AuthorMenuTutorials(MenuController* menu);

} // namespace content
