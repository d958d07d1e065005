#pragma once

namespace content {

/// "Prefabs/Outfits/<name>": the hero model in each outfit, with its Model (animator, weapon and
/// food roots). Registered before the outfit catalogue is first loaded.
void RegisterOutfitPrefabs();

} // namespace content
