#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

/// Lays its children out in a grid of `row` entries per row: the cursor starts at `start`; a new
/// row adds space.y to y and resets x (so the first row sits at start.y + space.y); each entry adds
/// space.x to x. A row of 0 keeps every child on one row; a negative row counts as its size
/// (-1: one child per row). Inactive children (templates) take no place.
class Page : public engine::Behaviour {
public:
    engine::Vec2 start{0.0f, 0.0f};
    engine::Vec2 space{0.0f, 0.0f};
    int row = 1;

    void SortChild();
    /// Anchored position of child i for `count`-independent layout (what SortChild gives it).
    engine::Vec2 PositionOf(int index) const;
};
