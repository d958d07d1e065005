#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
} // namespace engine

/// An arrow on the edge of the screen pointing at something off-screen (an enemy, the jailed
/// animal, a tomb, the chest). Lives under IndicatorManager::root, centre-anchored; the art points
/// left at 0 degrees. Transparent (still active) while its target is on screen.
class Indicator : public engine::Behaviour {
public:
    enum class IndicatorType { Enemy = 0, Animal = 1, Tomb = 2, Chest = 3 };

    /// The camera whose view decides visibility; IndicatorManager's on wake.
    engine::Ref<engine::Camera> camera;
    IndicatorType indicatorType = IndicatorType::Enemy;
    engine::Ref<engine::RectTransform> rectTransform;

    /// Arena placement: on the edge of root in the direction hero -> target (world x, z map to
    /// screen x, y). Takes the fighters' transforms.
    void UpdatePosition(const engine::Transform* player, const engine::Transform* target);
    /// Island placement: the direction is taken on the ground in the frame of the camera's
    /// heading (its right and its flattened forward), so the arrow follows however the island
    /// camera is turned.
    void UpdatePositionA(const engine::Transform* player, const engine::Transform* target);
    /// The target's viewport point is inside (0, 1) on both axes and in front of the camera.
    bool CheckEnemyInCamera(const engine::Transform* target) const;

protected:
    void Awake() override;

private:
    void Place(const engine::Transform* target, engine::Vec3 direction);

    engine::Ref<engine::CanvasGroup> group_;
};
