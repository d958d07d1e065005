#include "battle/levels/MapController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
// Bounds that leave no room outside the excluded disc would loop forever; give up loudly instead.
constexpr int kMaxDraws = 10000;
bool Clear(const Vec3& p) { return glm::length(p - MapController::kHeroStart) >= 4.0f; }
} // namespace

Vec3 MapController::GetRandomPointInsideMap() const {
    for (int i = 0; i < kMaxDraws; ++i) {
        // Drawn one by one (z, then x): draws inside one argument list come in any order.
        const int z = Random::Range(mapBound.lowY, mapBound.highY);
        const int x = Random::Range(mapBound.lowX, mapBound.highX);
        Vec3 p(static_cast<float>(x), 0.0f, static_cast<float>(z));
        if (Clear(p)) return p;
    }
    Log::Error("MapController: no spawn point outside the start area within the bounds");
    return {static_cast<float>(mapBound.lowX), 0.0f, static_cast<float>(mapBound.highY)};
}

Vec3 MapController::GetRandomPointInsideMapFixed() const {
    for (int i = 0; i < kMaxDraws; ++i) {
        const float z = Random::Range(mapBound.lowY + 1.0f, mapBound.highY - 1.0f);
        const float x = Random::Range(mapBound.lowX + 1.0f, mapBound.highX - 1.0f);
        Vec3 p(x, 0.0f, z);
        if (Clear(p)) return p;
    }
    Log::Error("MapController: no spawn point outside the start area within the bounds");
    return {mapBound.lowX + 1.0f, 0.0f, mapBound.highY - 1.0f};
}

bool MapController::IsInSideMap(const Vec3& pos) const {
    return mapBound.lowX <= pos.x && pos.x <= mapBound.highX && mapBound.lowY <= pos.z && pos.z <= mapBound.highY;
}
