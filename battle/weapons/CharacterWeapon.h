#pragma once
#include "engine/core/Ref.h"
#include "foundation/Entity.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}
namespace Assets::Nimbrel::Scripts::Application::Entities::Weapon {
class Weapon;
}
class Character;
class IWeaponCarousel;
class WeaponEffect;

/// The hero's weapons: one held model and one swing effect per catalogue entry (built when the
/// fight starts), the two attack zones and their ground indicators. A swing spends one hit at
/// once and opens the chosen zone for a short live window; the zone's contacts reach the hero's
/// own contact handler, which strikes as a dash would.
class CharacterWeapon : public ::Nimbrel::Scripts::Application::Entity {
public:
    using WeaponData = ::Nimbrel::Scripts::Application::Data::WeaponData;
    using Weapon = ::Assets::Nimbrel::Scripts::Application::Entities::Weapon::Weapon;

    /// Seconds after the swing starts that the zone opens and closes (game time).
    static constexpr float kZoneOpen = 0.25f;
    static constexpr float kZoneClose = 0.35f;

    std::vector<engine::Ref<Weapon>> weapons;
    std::vector<engine::Ref<WeaponEffect>> weaponEffects;
    engine::Ref<Weapon> currentWeapon;
    /// Trigger colliders (inactive until a swing) and the ground indicators (scaled by the charge).
    engine::Ref<engine::GameObject> scytheAttackZone;
    engine::Ref<engine::GameObject> swordAttackZone;
    engine::Ref<engine::Transform> scytheAttackUI;
    engine::Ref<engine::Transform> swordAttackUI;
    engine::Ref<IWeaponCarousel> weaponSelectPopup;
    engine::Ref<Character> character;

    /// Called by the hero's start; nothing to do until the fight starts.
    void Initialize() {}
    /// Builds the models and effects (once) and hands the hero to the carousel.
    void InitWeapons();
    /// Shows the chosen model and its kind's indicator; none puts everything away.
    void OnSelectWeapon(WeaponData* data);
    /// Scales the shown indicator (0 … 1).
    void UpdateAttackZone(float scale);
    /// The swing: one hit spent and saved, the effect, the zone's live window. Nothing without a
    /// chosen weapon or when its kind has no zone.
    void Attack();
    /// After the swing: a weapon whose hits are spent leaves the carousel.
    void UpdateWeapon();
    WeaponData* currentData() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::GameObject* ZoneFor(const WeaponData& data) const;
    bool built_ = false;
};
