#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace Nimbrel::Scripts::Application::Data {

enum class OutfitType { Default = 0, Video = 1, Coin = 2 };

/// One outfit: `Default` ones are always unlocked, the others once "outfit_" + name is 1.
struct OutfitData {
    OutfitType type = OutfitType::Video;
    std::string name;
    const engine::Prefab* outfitObject = nullptr; ///< the hero model template (carries a Model)
    std::string outfitSprite;                     ///< icon key

    bool IsUnlock() const;
    void Unlock() const;
};

/// The catalogue ("Collection/OutfitCollection"); list order is unlock and display order.
struct OutfitCollection {
    std::string name;
    std::vector<OutfitData> outfitDatas;
};

/// {"type": 0, "name": "Default", "outfitObject": "Prefabs/Outfits/Default", "outfitSprite": "..."}
void from_json(const nlohmann::json& j, OutfitData& d);
void from_json(const nlohmann::json& j, OutfitCollection& c);

} // namespace Nimbrel::Scripts::Application::Data
