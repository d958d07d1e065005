#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

/// The fight's pause, opened from the HUD: Escape (or the gamepad's B, when no shortcut button took
/// it), the gamepad's Start, the HUD's pause button, losing window focus or being minimised, and
/// only during a live fight (playing, undecided, no tutorial up). While it is up the game is held
/// at time scale 0 through Slow::ForcePause and the keys no longer steer the stick; resuming gives
/// back the exact time scale of the moment it opened, so a dash or a slow motion goes on. It never
/// closes by itself. Losing focus also silences the music until focus comes back, and a fight that
/// begins meanwhile starts paused.
class PausePanel : public engine::Behaviour {
public:
    static inline engine::Ref<PausePanel> Manager;

    engine::Ref<engine::GameObject> panel;       ///< the dim and the card, hidden until opened
    engine::Ref<engine::Button> pauseButton;     ///< the HUD's small button, shown during a live fight
    engine::Ref<engine::Button> resumeButton;    ///< Escape and B press it (shortcut), Start too
    engine::Ref<engine::Button> restartButton;   ///< the level from its start, past the menu
    engine::Ref<engine::Button> menuButton;      ///< back to the main menu

    /// A fight is on: the match plays and is undecided, and no tutorial freezes it.
    static bool FightIsLive();
    bool isOpen() const { return open_; }
    void Open();
    void Resume();
    void Restart();
    void BackToMenu();

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void SilenceMusic(bool silent);
    void Leave(bool restart);

    bool open_ = false;
    bool leaving_ = false;
    bool musicSilenced_ = false;
    bool away_ = false; ///< the window lost focus or is minimised
};
