#pragma once

namespace content {

/// Registers the collection's templates: every species' model "Prefabs/Animals/<name>" (a PetModel
/// on the root), the cage "Prefabs/Jail" with its broken pieces, dust burst and heart effect
/// ("Prefabs/Effects/Hearts"), the companion "Prefabs/Pet", the lab's stage "Prefabs/Merge Lab
/// Stage", the rescue panel "Prefabs/Rescue Pet Panel" and the pet screen "UI/Pet Book".
void RegisterCollectionPrefabs();

/// Renders every species' picture into the icon cache (once per run).
void RenderSpeciesIcons();

} // namespace content
