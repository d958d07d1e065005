#pragma once

namespace engine {
class Scene;
}

namespace content {

/// The island ("Idle"): ground, shore and water, paths, a place for every map object, the keeper
/// walked with the stick and followed by the island camera, the owned animals, the island's
/// bottom bar and the build screen.
class IdleScene {
public:
    static void Build(engine::Scene& scene);
    static constexpr float kGrassRadius = 14.0f;
};

} // namespace content
