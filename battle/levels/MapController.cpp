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
        Vec3 p(static_cast<float>(Random::Range(mapBound.lowX, mapBound.highX)), 0.0f,
               static_cast<float>(Random::Range(mapBound.lowY, mapBound.highY)));
        if (Clear(p)) return p;
    }
    Log::Error("MapController: no spawn point outside the start area within the bounds");
    return {static_cast<float>(mapBound.lowX), 0.0f, static_cast<float>(mapBound.highY)};
}

Vec3 MapController::GetRandomPointInsideMapFixed() const {
    for (int i = 0; i < kMaxDraws; ++i) {
        Vec3 p(Random::Range(mapBound.lowX + 1.0f, mapBound.highX - 1.0f), 0.0f,
               Random::Range(mapBound.lowY + 1.0f, mapBound.highY - 1.0f));
        if (Clear(p)) return p;
    }
    Log::Error("MapController: no spawn point outside the start area within the bounds");
    return {mapBound.lowX + 1.0f, 0.0f, mapBound.highY - 1.0f};
}

bool MapController::IsInSideMap(const Vec3& pos) const {
    return mapBound.lowX <= pos.x && pos.x <= mapBound.highX && mapBound.lowY <= pos.z && pos.z <= mapBound.highY;
}
