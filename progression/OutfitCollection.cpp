/*
 * Reads the outfit catalogue from JSON into OutfitData records and keeps each outfit's unlock flag
 * in Prefs. Reading the collection runs the per-outfit from_json for each list element, so a
 * single entry without a name makes the whole catalogue load throw.
 */
#include "progression/OutfitCollection.h"

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Prefs.h"

namespace Nimbrel::Scripts::Application::Data {

bool OutfitData::IsUnlock() const { return type == OutfitType::Default || engine::Prefs::GetInt("outfit_" + name, 0) == 1; }

void OutfitData::Unlock() const { engine::Prefs::SetInt("outfit_" + name, 1); }

void from_json(const nlohmann::json& j, OutfitData& d) {
    d.type = static_cast<OutfitType>(engine::JsonRead::Int(j, "type", 0, 2, 1));
    d.name = j.at("name").get<std::string>();
    if (d.name.empty()) throw std::runtime_error("an outfit needs a name");
    std::string path = j.value("outfitObject", std::string());
    d.outfitObject = path.empty() ? nullptr : engine::Prefab::Find(path);
    // A path that matches no template only warns and leaves outfitObject null, so users of that
    // pointer must check it.
    if (!path.empty() && !d.outfitObject) engine::Log::Warning("outfit \"{}\": no model template \"{}\"", d.name, path);
    d.outfitSprite = j.value("outfitSprite", std::string());
}

void from_json(const nlohmann::json& j, OutfitCollection& c) {
    c.outfitDatas = j.at("outfitDatas").get<std::vector<OutfitData>>();
    if (c.outfitDatas.empty()) throw std::runtime_error("the outfit catalogue needs at least one outfit");
}

} // namespace Nimbrel::Scripts::Application::Data
