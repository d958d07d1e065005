#pragma once
#include "foundation/Indicator.h"

#include <vector>

/// Owns the fixed pool of edge indicators: the enemies' (or, on the island, the tombs') pool, the
/// animal's and the chest's.
class IndicatorManager : public engine::Behaviour {
public:
    static inline engine::Ref<IndicatorManager> instance;

    std::vector<engine::Ref<Indicator>> enemyIndicators;
    engine::Ref<Indicator> animalIndicator;
    engine::Ref<Indicator> chestIndicator;
    /// The rectangle indicators are placed in, relative to its centre.
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::Camera> camera;
    /// Size of root in canvas units, measured at start.
    float height = 0.0f;
    float width = 0.0f;

    /// Builds an arrow indicator of `type` under root (inactive, centre-anchored); pool members
    /// (enemies' and tombs') are added to enemyIndicators. Call before the indicators wake so they pick up camera.
    Indicator* CreateIndicator(Indicator::IndicatorType type, engine::Vec2 size = {64.0f, 64.0f});
    /// Deactivates every indicator.
    void ResetIndicator();
    /// Activates and returns the first inactive pool indicator; null when all are in use.
    Indicator* GetAvailableEnemyIndicator();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
