#pragma once

namespace content {

/// "Prefabs/Outfits/<name>": the hero model in each outfit, with its Model (animator, weapon and
/// food roots, and the outfit's grey ragdoll "Prefabs/Ragdolls/Outfits/<name>", registered too).
/// Registered before the outfit catalogue is first loaded.
void RegisterOutfitPrefabs();

} // namespace content
