#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Nimbrel::Scripts::Application {

/// What a booster does for the coming match.
enum class BoosterType { None = 0, SuperSpeed = 1, SuperShield = 2, SuperAttack = 3, SuperMagnet = 4, SuperCoin = 5, SuperValue = 6 };
/// How a booster card is paid.
enum class UnlockType { Free = 0, Video = 1, Coin = 2 };

/// The type's name as the video placement spells it ("SuperSpeed"); "None" for anything else.
const char* BoosterTypeName(BoosterType type);

} // namespace Nimbrel::Scripts::Application

namespace Nimbrel::Scripts::Application::Data {

/// One card of the booster wheel.
struct BoosterData {
    BoosterType boosterType = BoosterType::None;
    /// Icon key (icon cache, then the toolkit's sprites).
    std::string boosterSprite;
    UnlockType unlockType = UnlockType::Video;
    /// Coins, when unlockType is Coin.
    int price = 0;
    std::string boosterName;
};

/// The wheel's catalogue ("Collection/BoosterCollection"), in strip order.
struct BoosterCollection {
    static constexpr const char* kPath = "Collection/BoosterCollection";
    std::string name;
    std::vector<BoosterData> boosterDatas;
};

/// {"boosterType": 1, "boosterSprite": "...", "unlockType": 1, "price": 0, "boosterName": "Speed"}
void from_json(const nlohmann::json& j, BoosterData& d);
void from_json(const nlohmann::json& j, BoosterCollection& c);

} // namespace Nimbrel::Scripts::Application::Data
