#pragma once
#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

namespace content {

/// Where a map object stands on the island (x, z) and which way its front faces (yaw, degrees).
struct IslandSlot {
    const char* name;
    engine::Vec2 at;
    float scale;
};

/// The island's templates: every map object level ("Prefabs/Island/<name> <level>", standing at its
/// place with a box on the "PreventPassing" layer), the floating build timer ("Prefabs/wait.time.ui"),
/// the keeper's proximity marker ("Prefabs/near.by") and the build screen ("UI/Build").
void RegisterIslandPrefabs();
/// The slot of a map object by name, null when unknown.
const IslandSlot* FindIslandSlot(const char* name);

} // namespace content
