#pragma once

namespace content {

/// Registers the win and lose panel templates under WinPanel::kPrefabPath and
/// LosePanel::kPrefabPath: a dimmed overlay canvas holding an inactive panel.
void RegisterResultPanelPrefabs();

} // namespace content
