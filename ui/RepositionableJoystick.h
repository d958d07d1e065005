#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RepositionableJoystick.h"

/// The game's stick: the engine's repositionable joystick, invisible while idle, with a reach that
/// scales with the screen (90 px on a 1080-px-wide screen) and drag events the island hero follows.
class RepositionableJoystick : public engine::RepositionableJoystick {
public:
    static inline engine::Ref<RepositionableJoystick> instance;
    /// A finger (or the keys) is moving the stick.
    bool isDrag = false;
    engine::Event<> OnDragAction;
    engine::Event<> OnEndDragAction;

    /// Reach in screen pixels per pixel of screen width.
    static constexpr float kReachPerWidth = 90.0f / 1080.0f;

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetVisible(bool visible);
    bool keysShown_ = false;
};
