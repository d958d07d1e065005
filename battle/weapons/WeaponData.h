#pragma once
#include "engine/core/Event.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Prefab;
}

namespace Nimbrel::Scripts::Application::Data {

/// Which attack zone, ground indicator and sound a weapon uses: a sword sweeps an arc in front of
/// the hero, a scythe the whole ring around it.
enum class WeaponType { None = 0, Sword = 1, Scythe = 2 };

/// One catalogue weapon. Hits left live in the saved key "CurrentHit_" + name (0 when absent); a
/// weapon is owned while it has hits left.
class WeaponData {
public:
    /// Animation variant, the animator's "WeaponAttackInt" (1 … 4).
    int id = 0;
    WeaponType weaponType = WeaponType::None;
    /// Unique in the catalogue: it names the saved key.
    std::string name;
    /// Coins in the treasure offer.
    int price = 0;
    /// Hits of a full weapon, at least 1.
    int hitQty = 1;
    /// Templates (owned by the prefab registry): the swing effect and the held model.
    const engine::Prefab* weaponEffect = nullptr;
    const engine::Prefab* weapon = nullptr;
    /// Icon key (icon cache, then the toolkit's sprites).
    std::string weaponSprite;
    /// Called after every change of CurrentHit: the carousel panel showing the weapon sets it. A
    /// callback bound to a destroyed panel is skipped, so a reload leaves nothing dangling.
    engine::Delegate<void()> CurrentHitChanged;

    /// "CurrentHit_" + name, kept so a swing builds no string.
    const std::string& Key() const;
    int CurrentHit() const;
    /// Stores the value at once, then tells CurrentHitChanged.
    void SetCurrentHit(int hits);
    bool IsOwned() const { return CurrentHit() > 0; }
    /// Fills the hits (hitQty) and raises UnlockWeapon with this record.
    void UnlockWeapon();

private:
    mutable std::string key_;
};

/// The catalogue ("Collection/CharacterWeaponCollection"), in carousel and offer order.
struct CharacterWeaponCollection {
    std::string name;
    std::vector<WeaponData> weaponDatas;

    /// The entry named `name`; null when none.
    WeaponData* Find(const std::string& weaponName);
};

/// {"id": 1, "weaponType": 1, "name": "Sword", "price": 120, "hitQty": 12, "weaponEffect": "...",
///  "weaponSprite": "...", "weapon": "..."}; a missing template is logged and left null.
void from_json(const nlohmann::json& j, WeaponData& d);
/// Names must be unique and hitQty at least 1.
void from_json(const nlohmann::json& j, CharacterWeaponCollection& c);

} // namespace Nimbrel::Scripts::Application::Data
