#pragma once
#include "foundation/Entity.h"

#include "engine/tween/Sequence.h"

#include <string>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine
class NearBy;
class PreventPassingThrough3D;

/// An owned animal roaming the island: idles half a second, walks 2 to 5 s in a random direction,
/// and eats when the keeper walks up while food lies on the ground.
class IdleAnimal : public Nimbrel::Scripts::Application::Entity {
public:
    enum class State { Idle = 0, Move = 1, Feed = 2 };
    enum class AnimState { None = 0, Idle = 1, Move = 2 };

    /// Spawns the model of a species under `parent` (set by the island scene); null: none.
    static inline engine::GameObject* (*spawnModel)(const std::string& species, engine::Transform* parent) = nullptr;
    /// Whether food lies on the ground, and feeding one animal (set by the food pile).
    static inline bool (*hasFood)() = nullptr;
    static inline void (*feed)(IdleAnimal* animal) = nullptr;

    /// The keeper feeds an animal from this far, metres (the model kit's animals are small).
    static constexpr float kFeedReach = 1.4f;

    std::string species;
    engine::Ref<engine::GameObject> petModel;
    engine::Ref<engine::Animator> animator;
    bool isInit = false;
    engine::Vec3 direction{0.0f};
    float speed = 2.0f;
    engine::Ref<PreventPassingThrough3D> preventPassingThrough3D;
    engine::Ref<NearBy> nearBy;
    bool isFeed = false;
    /// Hearts after eating ("Prefabs/heart.stream" at (0, 0.5, 0)).
    engine::Ref<engine::ParticleSystem> heartStream;
    void PlayHearts();

    void Init(const std::string& speciesName);
    State CurrentState() const { return state_; }
    void SetCurrentState(State s);
    AnimState currentAnimState() const { return animState_; }
    void ChangeAnimState(AnimState s);
    /// Off ground that a new map object took, onto free ground.
    void Reposition();
    bool IsInFreeSpace() const;
    /// Food was bought: the animal may eat again.
    void OnFoodBought();

protected:
    void Update() override;

private:
    void OnStateChanged();
    /// A wait that the state entries stop by name (scaled time, ends with the animal).
    void Wait(engine::Sequence& slot, float seconds, State next);
    engine::Sequence waitForMove_, waitForIdle_, waitFeedToIdle_, waitForHeart_;
    State state_ = State::Idle;
    AnimState animState_ = AnimState::None;
};
