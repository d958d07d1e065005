/*
 * Takes a fighter's weapon from choice to swing. InitWeaponControl hooks two events:
 * WeaponSelected on the bus leads to currentWeaponData, and the stick's release leads to
 * OnPointerUp, which swings the weapon of that record. In between, AddPowerWeapon raises power,
 * and both the attack zone and the camera zoom follow power / MaxPower. A swing holds canMove,
 * isAttack and swinging_ until a delayed callback ends it.
 */
#include "battle/fighters/Character.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/FighterFx.h"
#include "battle/weapons/CharacterWeapon.h"
#include "battle/weapons/WeaponData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Joystick.h"
#include "foundation/Events.h"

// The weapon in hand: the choice from the carousel, the charge that grows the weapon's ground
// indicator, and the swing on the stick's release.

using namespace engine;
using Nimbrel::Scripts::Application::Data::WeaponData;
using Nimbrel::Scripts::Application::Data::WeaponType;

void Character::InitWeaponControl() {
    characterWeapon = GetComponent<CharacterWeapon>();
    if (characterWeapon) {
        characterWeapon->character = this;
        characterWeapon->Initialize();
    }
    // The flag keeps a repeated call from subscribing twice, which would run OnWeaponSelected
    // twice per choice.
    if (!weaponSubscribed_) {
        Nimbrel::Events::WeaponSelected.Subscribe(
            Nimbrel::BusEvent<WeaponData*>::Callback::Bind(this, &Character::OnWeaponSelected));
        weaponSubscribed_ = true;
    }
    if (joystick) joystick->onPointerUp.AddListener(Event<>::Callback::Bind(this, &Character::OnPointerUp));
}

void Character::ReleaseWeaponControl() {
    if (weaponSubscribed_)
        Nimbrel::Events::WeaponSelected.Unsubscribe(
            Nimbrel::BusEvent<WeaponData*>::Callback::Bind(this, &Character::OnWeaponSelected));
    weaponSubscribed_ = false;
    if (joystick) joystick->onPointerUp.RemoveListener(Event<>::Callback::Bind(this, &Character::OnPointerUp));
}

void Character::SetWeaponLayer(float weight) const {
    // Layer 1 is the second layer, so an animator with a single layer has nothing to weight.
    if (animator && animator->layerCount() > 1) animator->SetLayerWeight(1, weight);
}

// The bus reaches every subscribed fighter, so enemies drop out first. Null data means no weapon
// is in hand: the arrow then shows the current power again and the weapon layer goes to 0.
void Character::OnWeaponSelected(WeaponData* data) {
    if (isEnemy) return;
    if (data) UpdateArrow(0.0f);
    else UpdateArrow(power);
    if (characterWeapon) characterWeapon->OnSelectWeapon(data);
    currentWeaponData = data;
    SetWeaponLayer(data ? kWeaponLayerWeight : 0.0f);
}

void Character::AddPowerWeapon() {
    if (power < MaxPower) power += Time::deltaTime() * speedPowerUp;
    else power = MaxPower;
    // A frame's step can overshoot: at 9.8 of 10 with a step of 0.5, power reaches 10.3 and is cut
    // to 10, so the zoom ratio stays at most 1.
    power = std::min(power, MaxPower);
    UpdateWeaponAttackZone(power, MaxPower);
    if (CameraFollow::Manager) CameraFollow::Manager->Zoom(power / MaxPower);
}

void Character::UpdateWeaponAttackZone(float p, float maxPower) {
    if (characterWeapon && maxPower > 0.0f) characterWeapon->UpdateAttackZone(p / maxPower);
}

void Character::OnPointerUp() {
    WeaponData* data = currentWeaponData;
    // canMove is false during a swing, so a second release before the first swing ends is ignored.
    if (!data || !canMove || !isActiveAndEnabled() || isDead) return;
    // A record without a kind has no zone to swing: the release does nothing at all.
    if (data->weaponType == WeaponType::None) return;
    ActiveColliders(false);
    canMove = false;
    direction = Vec3(0.0f);
    FighterFx::SetBool(animator.get(), "Run", false);
    FighterFx::Trigger(animator.get(), "WeaponAttack");
    if (animator) animator->SetInteger("WeaponAttackInt", data->id);
    isAttack = true;
    swinging_ = true;
    SetWeaponLayer(0.0f);
    if (characterWeapon) characterWeapon->Attack();
    // Cleared only after Attack, which therefore starts while power and the zone still hold the
    // charge.
    power = 0.0f;
    UpdateWeaponAttackZone(0.0f, MaxPower);
    // The callback reads currentWeaponData afresh instead of the swung record, as another weapon
    // may have been chosen meanwhile. A fighter that died during the swing does not get canMove
    // back.
    Delay(kSwingSeconds, [this] {
        swinging_ = false;
        SetWeaponLayer(currentWeaponData ? kWeaponLayerWeight : 0.0f);
        isAttack = false;
        if (characterWeapon) characterWeapon->UpdateWeapon();
        if (!isDead) canMove = true;
        attacked.clear();
        ActiveColliders(true);
    });
    Sequence();
    if (CameraFollow::Manager) CameraFollow::Manager->DoZoomToDefault(0.3f);
    FighterFx::PlaySound(data->weaponType == WeaponType::Sword ? &Ostra::Common::SoundTable::sword
                                                                : &Ostra::Common::SoundTable::scythe);
}
