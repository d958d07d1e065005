/*
 * Reads the weapon catalogue from JSON and keeps each weapon's remaining hits in the saved
 * preferences rather than in the record. Loads and stores of that count share the key built from
 * the name. A bad entry throws and so rejects the whole catalogue, while an unknown template is
 * only logged.
 */
#include "battle/weapons/WeaponData.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Prefs.h"
#include "foundation/Events.h"

#include <set>
#include <stdexcept>

namespace Nimbrel::Scripts::Application::Data {

// The prefix has 11 characters, so "Sword" needs a key of 16 whose tail from position 11 equals
// the name. The length is tested first because compare throws when the start lies past the end, as
// with a key not yet built.
const std::string& WeaponData::Key() const {
    // A renamed record (tests, a reload of the catalogue) gets its own key.
    if (key_.size() != name.size() + 11 || key_.compare(11, std::string::npos, name) != 0) key_ = "CurrentHit_" + name;
    return key_;
}

int WeaponData::CurrentHit() const { return engine::Prefs::GetInt(Key(), 0); }

void WeaponData::SetCurrentHit(int hits) {
    // Stored before the callback runs, so a listener that reads CurrentHit gets the new value.
    engine::Prefs::SetInt(Key(), hits);
    if (CurrentHitChanged && CurrentHitChanged.IsAlive()) CurrentHitChanged();
}

void WeaponData::UnlockWeapon() {
    // Sets the count rather than adding to it: 3 hits left of 12 become 12. It comes before the
    // event so listeners already see the weapon as owned.
    SetCurrentHit(hitQty);
    Nimbrel::Events::OnUnlockWeapon(this);
}

WeaponData* CharacterWeaponCollection::Find(const std::string& weaponName) {
    // The result points into the vector and is valid only until the vector is resized or replaced.
    for (WeaponData& d : weaponDatas)
        if (d.name == weaponName) return &d;
    return nullptr;
}

namespace {
const engine::Prefab* Template(const nlohmann::json& j, const char* field, const std::string& weapon) {
    const std::string path = j.value(field, std::string());
    // An absent or empty field is a valid way to have no template and gives null without a
    // warning.
    if (path.empty()) return nullptr;
    const engine::Prefab* p = engine::Prefab::Find(path);
    if (!p) engine::Log::Warning("weapon \"{}\": no {} template \"{}\"", weapon, field, path);
    return p;
}
} // namespace

void from_json(const nlohmann::json& j, WeaponData& d) {
    d.id = j.at("id").get<int>();
    const int type = j.at("weaponType").get<int>();
    if (type < 0 || type > 2) throw std::runtime_error("weaponType must be 0, 1 or 2");
    d.weaponType = static_cast<WeaponType>(type);
    d.name = j.at("name").get<std::string>();
    d.price = j.at("price").get<int>();
    d.hitQty = j.at("hitQty").get<int>();
    if (d.name.empty()) throw std::runtime_error("a weapon needs a name");
    if (d.hitQty < 1) throw std::runtime_error("weapon \"" + d.name + "\": hitQty must be at least 1");
    if (d.price < 0) throw std::runtime_error("weapon \"" + d.name + "\": price must not be negative");
    d.weaponEffect = Template(j, "weaponEffect", d.name);
    d.weapon = Template(j, "weapon", d.name);
    d.weaponSprite = j.value("weaponSprite", std::string());
}

void from_json(const nlohmann::json& j, CharacterWeaponCollection& c) {
    c.weaponDatas = j.at("weaponDatas").get<std::vector<WeaponData>>();
    // Two records with one name would share a saved key, and with it their hits.
    std::set<std::string> names;
    for (const WeaponData& d : c.weaponDatas)
        if (!names.insert(d.name).second) throw std::runtime_error("weapon name \"" + d.name + "\" is used twice");
}

} // namespace Nimbrel::Scripts::Application::Data
