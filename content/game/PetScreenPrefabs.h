#pragma once

namespace content {

/// "UI/Pet Book" (the pet screen: pet list, merge lab, pet book) and "Prefabs/Rescue Pet Panel".
void RegisterPetScreenPrefabs();

} // namespace content
