#pragma once
#include "foundation/Entity.h"

namespace engine {
class Animator;
class Joystick;
class ParticleSystem;
} // namespace engine
class Model;
class PreventPassingThrough3D;

/// The island's keeper: the hero in the worn outfit, walked with the stick among the animals.
class IdleCharacter : public Nimbrel::Scripts::Application::Entity {
public:
    static inline engine::Ref<IdleCharacter> instance;

    /// Metres per second at full stick.
    float speed = 4.5f;
    /// The keeper stays on the grass: metres from the island's centre.
    float walkRadius = 12.5f;
    engine::Ref<Model> characterModel;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Joystick> joystick;
    bool canMove = false;
    engine::Ref<PreventPassingThrough3D> preventPassingThrough3D;
    engine::Ref<engine::ParticleSystem> decrease100Effect;

    /// One step of the stick's value (x right, y forward on screen).
    void OnMove(engine::Vec2 delta);
    void OnDragAction();
    void OnEndDragAction();
    /// A purchase sends the keeper back to the island's centre.
    void OnMapObjectUnlocked();
    void PlayDecreaseEffect();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool running_ = false;
};
