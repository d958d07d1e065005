#pragma once
#include "engine/core/MathTypes.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace Nimbrel::Scripts::Application::Data {

/// The island's two looks of a map object: built, and see-through while its build timer runs
/// (asset "Collection/MaterialsData").
struct MaterialsData {
    std::string name;
    std::shared_ptr<engine::Material> norrmalEnv;
    std::shared_ptr<engine::Material> transparentEnv;
};
/// {"normal": {"shader": "Lit", "color": [r,g,b,a]}, "transparent": {...}}
void from_json(const nlohmann::json& j, MaterialsData& d);

/// Loads the island materials once.
class MaterialsManager {
public:
    static inline MaterialsData* materialsData = nullptr;
    static void Initialize();
};

/// A price and how it is paid; kept for authored data, nothing reads it.
enum class PriceType { Free = 0, Coin = 1, Ads = 2 };
struct PricePattern {
    int coin = 0;
    PriceType type = PriceType::Free;
};

} // namespace Nimbrel::Scripts::Application::Data
