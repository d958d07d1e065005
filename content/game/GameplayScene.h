#pragma once

namespace engine {
class Scene;
}

namespace content {

/// "Gameplay": the arena and the main menu in one scene. The menu's play hand-over starts the
/// match (GameConfig::Play); every result reloads the scene.
class GameplayScene {
public:
    static void Build(engine::Scene& scene);

    /// Arena floor, world units: the fighting bounds (±9 on x and z) plus half a unit, so a fighter
    /// past the bounds is visibly over the edge when it falls.
    static constexpr float kFloorSize = 19.0f;
    /// Enemy indicators in the pool: more enemies than this go without one.
    static constexpr int kEnemyIndicators = 12;
};

} // namespace content
