#pragma once
#include "engine/core/Behaviour.h"

/// The arena's bounds: X bounds world x, Y bounds world z, inclusive.
class MapController : public engine::Behaviour {
public:
    struct Bound {
        int highX = 9;
        int highY = 9;
        int lowX = -9;
        int lowY = -9;
    };
    static inline engine::Ref<MapController> Manager;
    Bound mapBound;

    /// Whole-number point inside the bounds, at least 4 units from the hero's start (0, 0, -3.55).
    engine::Vec3 GetRandomPointInsideMap() const;
    /// The same with real numbers, one unit in from every edge.
    engine::Vec3 GetRandomPointInsideMapFixed() const;
    /// On the boundary lines counts as inside.
    bool IsInSideMap(const engine::Vec3& pos) const;

    /// The hero's start point, kept clear of spawns.
    static constexpr engine::Vec3 kHeroStart{0.0f, 0.0f, -3.55f};

protected:
    void Awake() override { Manager = this; }
};
