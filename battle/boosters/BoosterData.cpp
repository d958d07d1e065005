/*
 * Turns booster JSON into typed cards and booster types into their names. The collection reader
 * runs the card reader on each entry, so one bad card throws and fails the whole catalogue.
 */
#include "battle/boosters/BoosterData.h"

#include <stdexcept>

namespace Nimbrel::Scripts::Application {

const char* BoosterTypeName(BoosterType type) {
    switch (type) {
    case BoosterType::SuperSpeed: return "SuperSpeed";
    case BoosterType::SuperShield: return "SuperShield";
    case BoosterType::SuperAttack: return "SuperAttack";
    case BoosterType::SuperMagnet: return "SuperMagnet";
    case BoosterType::SuperCoin: return "SuperCoin";
    case BoosterType::SuperValue: return "SuperValue";
    // None and values outside the enum both end at the return below the switch; with no default
    // case, compilers can warn about an unhandled new type.
    case BoosterType::None: break;
    }
    return "None";
}

} // namespace Nimbrel::Scripts::Application

namespace Nimbrel::Scripts::Application::Data {

void from_json(const nlohmann::json& j, BoosterData& d) {
    const int type = j.at("boosterType").get<int>();
    // Checked before the cast, because static_cast would accept 7 and yield a value with no
    // enumerator. A new type needs this bound raised.
    if (type < 0 || type > 6) throw std::runtime_error("boosterType must be 0 … 6");
    d.boosterType = static_cast<BoosterType>(type);
    const int unlock = j.at("unlockType").get<int>();
    if (unlock < 0 || unlock > 2) throw std::runtime_error("unlockType must be 0, 1 or 2");
    d.unlockType = static_cast<UnlockType>(unlock);
    d.price = j.value("price", 0);
    if (d.price < 0) throw std::runtime_error("a booster price must not be negative");
    d.boosterSprite = j.value("boosterSprite", std::string());
    d.boosterName = j.at("boosterName").get<std::string>();
}

void from_json(const nlohmann::json& j, BoosterCollection& c) {
    c.boosterDatas = j.at("boosterDatas").get<std::vector<BoosterData>>();
}

} // namespace Nimbrel::Scripts::Application::Data
