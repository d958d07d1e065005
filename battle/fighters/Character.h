#pragma once
#include "battle/fighters/UpgradeTable.h"
#include "battle/match/Slow.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/Entity.h"
#include "foundation/Model.h"
#include <vector>

namespace engine {
class CapsuleCollider;
class Collider;
class Joystick;
class Prefab;
class Rigidbody;
class SpriteRenderer;
class Transform;
} // namespace engine
class CharacterWeapon;
class CollectFoodEffect;
class HealthyBar;
class HitFlash;
class Ragdoll;
namespace Nimbrel::Scripts::Application::Data {
class WeaponData;
}

/// The one arena fighter, hero or enemy (isEnemy). Power is a distance: charging raises it towards
/// MaxPower, a dash carries the fighter `power` world units (times scale z) forward at
/// durationDash units per second, then slides 2 × power / MaxPower more. Walking is clamped to the
/// arena; a dash is not, and a fighter ending a dash or a knock-back outside the arena dies.
/// Health is in internal units; the fighter is dead once currentHeal × healthPercent < 1.
///
/// With a weapon in hand (the hero only) holding the stick charges the weapon's ground indicator
/// instead of the arrow and letting go swings the weapon instead of dashing.
/// Left dormant until pets and jails exist: the pet's bite and jail breaking (see the marked
/// hooks in the source). The enemy kinds and hero add-ons in battle/variants/ build on the
/// protected steps below.
/// Sources: Character.cpp (start-up, stats, win), CharacterDash.cpp (charge and dash),
/// CharacterSwing.cpp (the weapon in hand), CharacterMove.cpp (walking), CharacterHits.cpp
/// (contacts, hits, death).
class Character : public Nimbrel::Scripts::Application::Entity {
public:
    static constexpr float MaxPower = 5.0f;
    static constexpr float MinPower = 0.5f;
    /// Seconds of the post-dash slide and of the knock-back jump and slide.
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kJumpSeconds = 0.2f;
    /// Seconds a struck fighter stays stunned after its slide.
    static constexpr float kRecoverSeconds = 2.0f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> rb;
    /// Hero only; ReadStick() reads it.
    engine::Ref<engine::Joystick> joystick;
    /// World units per second.
    float speed = 0.0f;
    /// Dash speed, world units per second.
    float durationDash = 20.0f;
    /// Current charge, world units of dash.
    float power = 0.0f;
    /// Power per second while charging.
    float speedPowerUp = 5.0f;
    /// The charge arrow; drawn width = power.
    engine::Ref<engine::SpriteRenderer> arrow;
    bool canMove = false;
    /// Hero: raw stick (h, 0, v), not normalised.
    engine::Vec3 direction{0.0f};
    engine::Ref<engine::Transform> hitPos;
    /// A dash is in progress: only then do contacts strike.
    bool isAttack = false;
    bool isEnemy = false;
    bool autoGetData = false;
    float distanceFollow = 3.0f;
    float viewDistance = 0.0f;
    bool isCharge = false;
    bool isFollow = true;
    engine::Ref<engine::Transform> target;
    float maxHeal = 0.0f;
    float currentHeal = 0.0f;
    engine::Vec3 nextPos{0.0f};
    /// Bodies already struck by the current attack.
    std::vector<engine::Ref<engine::Transform>> attacked;
    // Templates (not owned); effects are taken from VfxController at start when it exists.
    const engine::Prefab* ragdoll = nullptr;
    const engine::Prefab* hitEffect = nullptr;
    const engine::Prefab* smoke = nullptr;
    const engine::Prefab* finishHit = nullptr;
    const engine::Prefab* dashEffect = nullptr;
    engine::Ref<HealthyBar> healthyBar;
    /// Flashes the fighter at every hit that takes health; none in bare test fighters.
    engine::Ref<HitFlash> hitFlash;
    UpgradeTable::Data data;
    engine::Ref<Model> model;
    bool isDataInit = false;
    /// The fighter builds its model at start (the hero: from the worn outfit).
    bool isInitManually = false;
    /// Distance of the dash and what the forward sweep found (null: nothing).
    engine::Event<float, engine::Transform*> onBeginDash;
    engine::Event<> onWin;
    engine::Event<> onDashDone;
    engine::Event<> onHit;
    engine::Event<> onDead;
    bool canAttack = true;
    bool isDead = false;
    /// The pickup sparkle above the fighter; built by InitFoodCollect or set in the template.
    engine::Ref<CollectFoodEffect> collectFoodEffect;
    std::vector<engine::Ref<engine::CapsuleCollider>> capsuleColliders;
    /// Hero: the last dash found nothing ahead at launch.
    bool slowHit = false;
    /// A shooter: releasing the charge fires (onBeginDash) instead of dashing; it stands for
    /// kShotSeconds. Shooting enemies chase within viewDistance and never wind up a dash.
    bool isShot = false;
    /// The slow motion a shot released at something gets.
    SlowProfile beginDash{"Begin Dash", 0.05f, 0.2f};
    static constexpr float kShotSeconds = 0.2f;
    /// Hero only: the weapon holder on the same object (none on a fighter without one).
    engine::Ref<CharacterWeapon> characterWeapon;
    /// The weapon in hand (a catalogue record, lives for the run); none: bare-handed dashing.
    Nimbrel::Scripts::Application::Data::WeaponData* currentWeaponData = nullptr;
    /// Seconds from a swing to the weapon's put-away step.
    static constexpr float kSwingSeconds = 0.5f;
    /// Animator layer 1 weight while a weapon is held.
    static constexpr float kWeaponLayerWeight = 0.8f;

    engine::Animator* GetAnimator() const { return animator.get(); }
    bool HaveTarget() const { return static_cast<bool>(target); }
    float GetRatioHealth() const { return maxHeal > 0.0f ? currentHeal / maxHeal : 0.0f; }
    float GetDamage() const { return data.Attack; }
    float GetMaxHealth() const { return data.Health; }
    const UpgradeTable::Data& GetData() const { return data; }
    Model* GetModel() const { return model.get(); }
    bool IsDead() const { return isDead; }
    Nimbrel::Scripts::Application::Data::WeaponData* GetCurrentWeaponData() const { return currentWeaponData; }
    /// A swing is under way (from the release to its put-away step).
    bool isSwinging() const { return swinging_; }
    /// The single and the double pickup sparkle; nothing without an effect.
    void PlayCollectFoodEffect();
    void PlayDoubleCollectFoodEffect();

    void ActiveColliders(bool active);
    /// Switches off the first solid collider (the booster shield takes the hits).
    void SetProtect();
    virtual void Init(Model* m);
    /// Adds the pickup sparkle (local (0, 2.5, 0.3)) and the food sensor (at the feet) from their
    /// templates; run at start by a fighter built at start (isInitManually).
    void InitFoodCollect();
    /// Assigns stats; the hero under the speed booster walks at least 6 u/s.
    void Init(const UpgradeTable::Data& stats);
    /// Full health, a health bar, and control.
    virtual void InitHealth();
    /// Stats from the saved levels through the match (IMatch), then InitHealth.
    void SetupPlayer();
    void SetEnemyRun();
    void Slowdown();
    void UpdateArrow(float value);
    /// Takes the weapon in hand, or with none puts it away (raised through WeaponSelected).
    void OnWeaponSelected(Nimbrel::Scripts::Application::Data::WeaponData* data);
    void AddPower();
    /// The charge with a weapon: no arrow, the weapon's indicator grows instead.
    void AddPowerWeapon();
    void UpdateWeaponAttackZone(float power, float maxPower);
    /// The swing, on the stick's release; nothing without a weapon, while unable to move or disabled.
    void OnPointerUp();
    void ResetPower();
    void ReleasePower();
    /// A shooter's release: the sweep ahead, onBeginDash, and kShotSeconds standing.
    void Shot();
    void Dash();
    /// Hero: turns a key or gamepad aim onto the enemy nearest its line within the assist cone
    /// and `reach` metres, when the assist is on.
    void AssistAim(float reach);
    void DashDone();
    virtual void Move(const engine::Vec3& dir);
    /// Moves `metres` along the facing within the arena's bounds (the body's MovePosition when
    /// there is one).
    void StepForward(float metres);
    void Rotation(const engine::Vec3& dir) const;
    void Rotation(const engine::Vec3& dir, float factor) const;
    virtual void EnemyMoving();
    virtual void GetRandomPos();
    float Distance() const;
    engine::Vec3 Direction() const;
    bool IsInsideView() const;
    void Win();
    /// Rebuilds the hero's model from the worn outfit.
    void OnOutfitChanged();
    /// Where the hero finds its stick when the scene gave it none: the HUD (ui/UIManager) sets it
    /// when it wakes; unset, the hero has no stick.
    static inline engine::Joystick* (*heroJoystick)() = nullptr;
    /// The super-attack hero's object keeps its own model whatever the outfit.
    static constexpr const char* kSuperHeroName = "Character Grand Brawler(Clone)";

    /// A hit without knock-back (the pet's bite).
    virtual void Hit(float damage);
    /// A directional hit: damage, knock-back away along `dir`, stun and recovery, or death.
    virtual void Hit(const engine::Vec3& dir, float damage, bool isSlow);
    /// Kills the fighter when it stands outside the arena; true when it did.
    bool CheckDrop(const engine::Vec3& force);
    void SetDead();
    void ApplyForce(engine::Rigidbody* body) const;
    /// Hides the fighter and leaves a grey ragdoll in its place; null without a ragdoll template.
    virtual Ragdoll* ActiveRagdoll();

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    /// The stick (h, v), each in [-1, 1]; the joystick's, zero without one.
    virtual engine::Vec2 ReadStick() const;
    /// The stick's last hold came from the keys or a gamepad (the aim assist's condition).
    virtual bool StickHeldByKeys() const;

    // The steps of start-up, control, hits and death, for the fighter variants to reuse.
    /// Enemy: registered with the match; then stats assigned and health set.
    void RegisterEnemy();
    /// Enemy: RegisterEnemy every frame until it is ready.
    void KeepRegistering();
    void HeroControl();
    void EnemyWindUp();
    /// Takes `damage` internal units and shows it; true when the shown health fell below 1.
    bool TakeDamage(float damage);
    /// Death by a hit: finishing effect, the kill report now, the ragdoll 0.1 s later.
    void Die(const engine::Vec3& dir, bool isSlow);
    /// The start of every directional hit: onHit, routines stopped, following and power dropped.
    void BeginHit();
    /// A dash that found nothing ahead at launch gets its hit-stop from the hit it lands.
    void EndHitStop(bool isSlow);
    /// Kick and hit sounds and the impact haptic of a hit that does not kill.
    void HitFeedback();
    /// Knocked `distance` units along `dir` (a 0.2-s jump and a 1-unit slide), back in play
    /// `recoverSeconds` after; `flinch` plays the hit animation.
    void KnockBack(const engine::Vec3& dir, float distance, float recoverSeconds, bool flinch);
    /// An enemy dash that met the booster's bubble: it ends, the enemy bounces back unhurt and
    /// the bubble ripples where it was struck.
    void BounceOff(engine::Collider* bubble);
    /// The dash state a finished or struck-short dash leaves: not attacking, free to walk.
    void EndDash();
    void StopDashTweens();
    float StrikeDamage() const;
    /// An enemy while the hero holds a weapon: its hits make no kick sounds.
    bool StruckByWeapon() const;
    /// The hero's model, a copy of the worn outfit's.
    void SpawnOutfitModel();

    /// Hero: the weapon holder, the weapon choice and the stick's release.
    void InitWeaponControl();
    void ReleaseWeaponControl();
    void SetWeaponLayer(float weight) const;

private:
    bool swinging_ = false;
    bool weaponSubscribed_ = false;
    bool registered_ = false;
    bool outfitSubscribed_ = false;
    bool ready_ = false;
};
