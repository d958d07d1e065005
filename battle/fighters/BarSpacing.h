#pragma once
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <vector>

/// Keeps the health bars of fighters standing close from covering each other. A bar is a
/// rectangle on the screen (x right, y up; pixels, or any unit as long as all bars share it).
/// The lowest bar on screen keeps its place and each one above it is lifted just clear of those
/// already placed, up to kMaxLift bar heights. Bars are placed in the order they are shown (base
/// plus the lift they show now) and the shown lift eases towards its target, so a stacked pair
/// keeps its order while the fighters shuffle and nothing jumps or flickers.
class BarSpacing {
public:
    struct Bar {
        /// Centre of the unlifted bar and its half extents.
        engine::Vec2 center{0.0f};
        engine::Vec2 halfSize{0.0f};
        /// Upward lift shown now (read and eased by Solve) and the one it eases to.
        float lift = 0.0f;
        float target = 0.0f;
        /// Breaks ties between bars shown at the same height (any stable number).
        uint32_t id = 0;
    };

    /// Clear space kept between stacked bars, in heights of the lifted bar.
    static constexpr float kGap = 0.15f;
    /// The highest lift, in heights of the lifted bar: a crowd's bars do not climb away from it.
    static constexpr float kMaxLift = 4.0f;
    /// Easing of the shown lift, per second (about 90 % of the way in a sixth of a second).
    static constexpr float kEaseRate = 14.0f;

    /// Sets every bar's target, then eases its lift over `dt` seconds (0 or less: jumps there).
    void Solve(std::vector<Bar>& bars, float dt);

private:
    std::vector<uint32_t> order_;
    std::vector<uint32_t> placed_;
};
