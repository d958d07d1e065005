#include "battle/fighters/BarSpacing.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
/// A bar lifted to just clear another counts as clear despite rounding (in bar heights).
constexpr float kSlack = 1e-3f;
} // namespace

void BarSpacing::Solve(std::vector<Bar>& bars, float dt) {
    const auto n = static_cast<uint32_t>(bars.size());
    order_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&bars](uint32_t a, uint32_t b) {
        const float ya = bars[a].center.y + bars[a].lift, yb = bars[b].center.y + bars[b].lift;
        if (ya != yb) return ya < yb;
        return bars[a].id < bars[b].id;
    });

    placed_.clear();
    for (uint32_t i : order_) {
        Bar& bar = bars[i];
        const float height = bar.halfSize.y * 2.0f, cap = height * kMaxLift, gap = height * kGap;
        float y = bar.center.y;
        // Each pass lifts the bar over the first placed bar it still touches; y only grows, so
        // this ends after at most one pass per placed bar.
        for (bool moved = true; moved && y - bar.center.y <= cap;) {
            moved = false;
            for (uint32_t j : placed_) {
                const Bar& other = bars[j];
                const float otherY = other.center.y + other.target;
                const float reachX = bar.halfSize.x + other.halfSize.x, reachY = bar.halfSize.y + other.halfSize.y;
                if (std::abs(bar.center.x - other.center.x) >= reachX ||
                    std::abs(y - otherY) >= reachY + gap - height * kSlack)
                    continue;
                y = otherY + reachY + gap;
                moved = true;
                break;
            }
        }
        bar.target = std::min(y - bar.center.y, cap);
        placed_.push_back(i);
    }

    const float keep = dt > 0.0f ? std::exp(-kEaseRate * dt) : 0.0f;
    for (Bar& bar : bars) {
        bar.lift = bar.target + (bar.lift - bar.target) * keep;
        if (std::abs(bar.lift - bar.target) < bar.halfSize.y * 1e-3f) bar.lift = bar.target;
    }
}
