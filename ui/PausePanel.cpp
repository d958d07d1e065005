/*
 * Freezes a live fight and offers three ways out: resume, restart or menu. Keys are polled in
 * LateUpdate, while buttons and the focus and pause events call the same methods directly. The
 * flags open_ and leaving_ decide which of those calls take effect: Open needs both clear, whereas
 * Resume and Leave need open_ set and leaving_ clear. Once Leave has run, the panel stays in that
 * state until the scene goes.
 */
#include "ui/PausePanel.h"

#include "battle/levels/LevelManager.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/match/Slow.h"
#include "foundation/SoundManager.h"
#include "ui/MenuController.h"
#include "ui/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

using namespace engine;

namespace {
void SetSticksKeyboard(bool on) {
    if (UIManager::Manager && UIManager::Manager->joystick) UIManager::Manager->joystick->SetKeyboardControl(on);
}
} // namespace

bool PausePanel::FightIsLive() {
    const GameConfig* match = GameConfig::Manager.get();
    // Without a GameConfig no fight counts as live, but a missing HUD only means that no tutorial
    // can be up.
    if (!match || !match->isPlaying || match->checkWin) return false;
    const UIManager* hud = UIManager::Manager.get();
    const auto shown = [](const Ref<GameObject>& go) { return go && go->activeInHierarchy(); };
    return !(hud && (shown(hud->panelTutorials) || shown(hud->panelTutorialWeapon)));
}

void PausePanel::Awake() { Manager = this; }

void PausePanel::Start() {
    if (panel) panel->SetActive(false);
    Ref<PausePanel> self = this;
    const auto wire = [&](const Ref<Button>& b, void (PausePanel::*fn)()) {
        if (b) b->onClick.AddListener([self, fn] {
            if (self) (self.get()->*fn)();
        });
    };
    wire(pauseButton, &PausePanel::Open);
    wire(resumeButton, &PausePanel::Resume);
    wire(restartButton, &PausePanel::Restart);
    wire(menuButton, &PausePanel::BackToMenu);
}

void PausePanel::OnDestroy() {
    // A panel destroyed while open hands the keys back to the stick here, since Resume will not
    // run.
    if (open_) SetSticksKeyboard(true);
    SilenceMusic(false);
    // Cleared only if it still points here, so a newer panel that has already registered in Awake
    // keeps its place.
    if (Manager.get() == this) Manager = nullptr;
}

void PausePanel::Open() {
    if (open_ || leaving_ || !FightIsLive()) return;
    open_ = true;
    // With no Slow in the scene the time scale is written directly, and Resume then sets it to 1.
    if (Slow::Manager) Slow::Manager->ForcePause(true);
    else Time::SetTimeScale(0.0f);
    SetSticksKeyboard(false);
    if (panel) panel->SetActive(true);
    Log::Info("pause: the fight is paused");
}

void PausePanel::Resume() {
    if (!open_ || leaving_) return;
    open_ = false;
    if (panel) panel->SetActive(false);
    SetSticksKeyboard(true);
    if (Slow::Manager) Slow::Manager->ForcePause(false);
    else Time::SetTimeScale(1.0f);
    Log::Info("pause: the fight goes on");
}

void PausePanel::Restart() { Leave(true); }
void PausePanel::BackToMenu() { Leave(false); }

void PausePanel::Leave(bool restart) {
    // Leaving is possible only from the open pause and only once; leaving_ is never cleared, so a
    // later Resume or Open is refused during the fade.
    if (!open_ || leaving_) return;
    // Still held at time scale 0 while the screen fades (on unscaled time) and the scene reloads.
    leaving_ = true;
    for (const Ref<Button>& b : {resumeButton, restartButton, menuButton})
        if (b) b->SetInteractable(false);
    // Set before Load, so the choice is in place by the time the reload can read it.
    MenuController::startOnLoad = restart;
    Log::Info("pause: {}", restart ? "the level starts over" : "back to the menu");
    if (LevelManager::Manager) LevelManager::Manager->Load();
    else Log::Warning("pause: no LevelManager in the scene");
}

void PausePanel::LateUpdate() {
    // Read after every button's Update: a press taken by a shortcut button does not count here.
    const bool start = Input::GetGamepadButtonDown(SDL_CONTROLLER_BUTTON_START);
    // One chain handles the press, so a Start that closes the pause cannot open it again in the
    // same frame. Opening by key also needs the pause button to be uncovered at its centre; with
    // no button assigned that test is skipped.
    if (open_) {
        if (start) Resume();
    } else if (FightIsLive() && (start || Input::GetButtonDownUnused(Input::Action::Cancel)) &&
               (!pauseButton || pauseButton->ReachableAtCentre())) {
        Open();
    } else if (away_) {
        Open(); // a fight that begins while the window is in the background starts paused
    }
    // Worked out after the chain above, so the button's visibility already reflects a pause opened
    // or closed this frame.
    const bool live = FightIsLive() && !open_ && !leaving_;
    if (pauseButton && pauseButton->gameObject()->activeSelf() != live) pauseButton->gameObject()->SetActive(live);
}

void PausePanel::OnApplicationFocus(bool focused) {
    // Recorded even when Open refuses because no fight is live; LateUpdate then tries again each
    // frame until one is.
    away_ = !focused;
    SilenceMusic(!focused);
    if (!focused) Open();
}

void PausePanel::OnApplicationPause(bool paused) {
    away_ = paused;
    SilenceMusic(paused);
    if (paused) Open();
}

void PausePanel::SilenceMusic(bool silent) {
    // Focus loss and minimising may both report the same change, so a repeated request is dropped.
    // With no music to act on, the flag falls back to false and the next request to silence tries
    // again.
    if (silent == musicSilenced_) return;
    auto* sound = Object::FindObjectOfType<Ostra::Common::SoundManager>();
    if (!sound || !sound->music) {
        musicSilenced_ = false;
        return;
    }
    musicSilenced_ = silent;
    if (silent) sound->music->Pause();
    else sound->music->UnPause();
}
