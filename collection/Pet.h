#pragma once
#include "battle/fighters/Character.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <array>

namespace engine {
class Animator;
class Prefab;
class Transform;
} // namespace engine
class PetModel;
struct AnimalData;

/// The companion pet: shows the chosen animal, follows the hero with a seek steering (stands 2 to 3
/// units away, turns to the hero's facing closer than 2, chases beyond 3 at up to MaxVelocity) and,
/// when the hero's dash hits a living enemy, lunges at it over 0.25 s and bites for the animal's
/// attack. Several lunges may run together (one per enemy struck by one dash).
class Pet : public engine::Behaviour {
public:
    /// The pet that took part in the current match.
    static inline engine::Ref<Pet> instance;
    /// Raised by the pet list to swap the animal.
    static inline engine::Event<AnimalData*> ChangePet;

    static constexpr float kStandNear = 2.0f;
    static constexpr float kStandFar = 3.0f;
    static constexpr float kLungeSeconds = 0.25f;
    static constexpr float kStepSeconds = 0.15f;
    static constexpr int kMaxLunges = 8;

    float Mass = 15.0f;
    float MaxVelocity = 3.0f;
    float MaxForce = 15.0f;
    engine::Vec3 velocity{0.0f};
    engine::Ref<engine::Transform> target;
    bool isAttack = false;
    engine::Ref<engine::Transform> hitPos;
    AnimalData* animalData = nullptr;
    const engine::Prefab* hitEffect = nullptr;
    engine::Ref<PetModel> petModel;
    bool isInit = false;

    void Init();
    void Init(AnimalData* data);
    void ChangeData(AnimalData* data);
    void SetupPlayer(engine::Transform* player) { target = player; }
    void Attack(Character* attackTarget);
    engine::Animator* Animator() const;
    /// Lunges running now.
    int lungeCount() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Lunge {
        bool active = false;
        bool stepping = false; ///< bite done, moving the last unit
        float t = 0.0f;
        engine::Ref<Character> target;
        engine::Vec3 p0{0.0f};
        engine::Quat r0{1, 0, 0, 0};
        engine::Vec3 direction{0.0f};
        engine::Vec3 stepFrom{0.0f};
    };
    void Follow(float dt);
    /// Advances a lunge; returns false once it has ended.
    bool Advance(Lunge& l, float dt);
    void Bite(Lunge& l);
    void SetVelocityParam(float v) const;
    std::array<Lunge, kMaxLunges> lunges_{};
};
