/*
 * Spawns the held models and swing effects of the catalogue, then shows, swings and retires them.
 * The build runs once, at the fight's start or at the first choice of a weapon if that comes
 * sooner. Choosing sets currentWeapon, Attack spends a hit of its record, and UpdateWeapon gives
 * up a record that has run out. Models, effects and the choice are matched by the record's
 * address, so the catalogue's vector must stay in place while they exist.
 */
#include "battle/weapons/CharacterWeapon.h"

#include "battle/fighters/Character.h"
#include "battle/weapons/IWeaponCarousel.h"
#include "battle/weapons/Weapon.h"
#include "battle/weapons/WeaponEffect.h"
#include "battle/weapons/WeaponsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/Events.h"
#include "foundation/Model.h"

using namespace engine;
using Nimbrel::Application::Manager::WeaponsManager;
using Nimbrel::Scripts::Application::Data::WeaponType;

namespace {
void Show(const Ref<Transform>& t, bool v) {
    if (t) t->gameObject()->SetActive(v);
}
// Scales across the ground only; Y stays at 1.
void ScaleTo(const Ref<Transform>& t, float s) {
    if (t) t->SetLocalScale(Vec3(s, 1.0f, s));
}
} // namespace

void CharacterWeapon::Awake() {
    Nimbrel::Events::FightStarted.Subscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &CharacterWeapon::InitWeapons));
}

void CharacterWeapon::OnDestroy() {
    Nimbrel::Events::FightStarted.Unsubscribe(Nimbrel::BusEvent<>::Callback::Bind(this, &CharacterWeapon::InitWeapons));
}

CharacterWeapon::WeaponData* CharacterWeapon::currentData() const { return currentWeapon ? currentWeapon->data : nullptr; }

void CharacterWeapon::InitWeapons() {
    // This part runs at every fight start, so the carousel reference and its hero are refreshed
    // even when the models are already built.
    if (!character) character = GetComponent<Character>();
    weaponSelectPopup = IWeaponCarousel::Current;
    if (weaponSelectPopup) weaponSelectPopup->SetCharacter(character.get());
    // The first fight has no booster offer, so the first choice of a weapon may build them too.
    if (built_) return;
    auto* collection = WeaponsManager::GetWeaponCollection();
    if (!collection) return;
    // Set only once a catalogue is in hand, so a call that finds none leaves the build open for a
    // later one.
    built_ = true;
    // The loop must take references: &d is kept in the effect and compared later, and the address
    // of a copy would dangle.
    for (WeaponData& d : collection->weaponDatas) {
        if (!d.weaponEffect) continue;
        GameObject* fx = Object::Instantiate(d.weaponEffect, transform());
        auto* effect = fx ? fx->GetComponent<WeaponEffect>() : nullptr;
        if (!effect) continue;
        effect->data = &d;
        fx->SetActive(false);
        weaponEffects.emplace_back(effect);
    }
    Model* model = character ? character->GetModel() : nullptr;
    // Held models hang from the model's weapon root when it has one, otherwise from this object,
    // where the effects always go.
    Transform* root = model && model->WeaponRoot() ? model->WeaponRoot()->transform() : transform();
    for (WeaponData& d : collection->weaponDatas) {
        if (!d.weapon) continue;
        GameObject* go = Object::Instantiate(d.weapon, root);
        auto* w = go ? go->GetComponent<Weapon>() : nullptr;
        if (!w) continue;
        w->data = &d;
        go->SetActive(false);
        weapons.emplace_back(w);
    }
}

void CharacterWeapon::OnSelectWeapon(WeaponData* data) {
    if (data && !built_) InitWeapons();
    // Cleared before the search, so a record without a built model leaves nothing chosen and
    // Attack then returns at once.
    currentWeapon = nullptr;
    for (const auto& w : weapons) {
        if (!w) continue;
        const bool mine = data && w->data == data;
        w->gameObject()->SetActive(mine);
        if (mine) currentWeapon = w;
    }
    if (!data) {
        Show(swordAttackUI, false);
        Show(scytheAttackUI, false);
        return;
    }
    // A newly shown indicator starts at no size until UpdateAttackZone grows it. A weapon of kind
    // None takes neither branch below, so the zero scale is what hides an indicator still active
    // from the last choice.
    ScaleTo(swordAttackUI, 0.0f);
    ScaleTo(scytheAttackUI, 0.0f);
    if (data->weaponType == WeaponType::Sword) {
        Show(scytheAttackUI, false);
        Show(swordAttackUI, true);
    } else if (data->weaponType == WeaponType::Scythe) {
        Show(scytheAttackUI, true);
        Show(swordAttackUI, false);
    }
}

void CharacterWeapon::UpdateAttackZone(float scale) {
    for (const Ref<Transform>* ui : {&swordAttackUI, &scytheAttackUI})
        if (*ui && (*ui)->gameObject()->activeSelf()) ScaleTo(*ui, scale);
}

GameObject* CharacterWeapon::ZoneFor(const WeaponData& data) const {
    // None yields null, which makes Attack stop before a hit is spent.
    switch (data.weaponType) {
    case WeaponType::Sword: return swordAttackZone.get();
    case WeaponType::Scythe: return scytheAttackZone.get();
    case WeaponType::None: break;
    }
    return nullptr;
}

void CharacterWeapon::Attack() {
    WeaponData* data = currentData();
    if (!data) return;
    GameObject* zone = ZoneFor(*data);
    if (!zone) {
        Log::Warning("CharacterWeapon::Attack: \"{}\" has no attack zone", data->name);
        return;
    }
    // Spent and stored before the zone opens, so a swing that hits nobody costs a hit too: 12
    // becomes 11.
    data->SetCurrentHit(data->CurrentHit() - 1);
    for (const auto& e : weaponEffects)
        if (e && e->data == data) e->Play();
    // The callbacks hold this zone by value, so choosing another weapon in mid-swing still closes
    // the zone that was opened. Each one tests the reference again because it runs later.
    Ref<GameObject> z = zone;
    Delay(kZoneOpen, [z] {
        if (z) z->SetActive(true);
    });
    Sequence();
    Delay(kZoneClose, [z] {
        if (z) z->SetActive(false);
    });
    Sequence();
}

void CharacterWeapon::UpdateWeapon() {
    WeaponData* data = currentData();
    if (!data || data->CurrentHit() > 0) return;
    // The carousel may have set Current after InitWeapons looked, so an empty reference is looked
    // up again.
    if (!weaponSelectPopup) weaponSelectPopup = IWeaponCarousel::Current;
    if (weaponSelectPopup) weaponSelectPopup->RemoveWeapon(data);
    else Nimbrel::Events::OnWeaponSelected(nullptr); // no carousel: the hero goes back to dashing
}
