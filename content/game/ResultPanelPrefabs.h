#pragma once

namespace content {

/// Registers the win and lose panel templates under WinPanel::kPrefabPath and
/// LosePanel::kPrefabPath (a dimmed overlay canvas, inactive until shown) and the world strip
/// under ProgressLevel::kPrefabPath (a rectangle to parent under a menu canvas).
void RegisterResultPanelPrefabs();

} // namespace content
