#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine
#include <functional>

class LevelData;
class RescuePetPanel;
struct AnimalData;
class LosePanel;
class WinPanel;

/// The arena's heads-up display (level label, enemies left, the stick, the first-fight tutorial
/// panels) and the way into the result panels. One per "Gameplay" scene, reached through Manager.
class UIManager : public engine::Behaviour {
public:
    static inline engine::Ref<UIManager> Manager;

    engine::Ref<engine::Joystick> joystick;
    engine::Ref<WinPanel> winPanel;
    /// The wallet's canvas: shown with the menu and the result panels, hidden during the fight.
    engine::Ref<engine::GameObject> coinCounter;
    engine::Ref<LosePanel> losePanel;
    /// Rewards come from the row at the shown level, clamped to the table (owned by Resources).
    const LevelData* levelData = nullptr;
    engine::Ref<engine::Text> levelLabel;
    engine::Ref<engine::Text> enemyLeft;
    engine::Ref<engine::GameObject> panelTutorials;
    engine::Ref<engine::GameObject> panelTutorialWeapon;
    engine::Ref<engine::GameObject> ratePanel;
    /// The offer to claim a caged animal for a video; no fight flow opens it yet.
    engine::Ref<RescuePetPanel> rescuePet;

    engine::Joystick* GetJoystick() const { return joystick.get(); }

    /// Hides the HUD labels, opens the win panel with the row's Reward and plays "win".
    void ShowWin();
    /// Plays "levelFail", hides the HUD labels, opens the lose panel with the row's FailReward.
    void ShowFail();
    /// Freezes the game and shows the control tutorial; HideTutorials saves it as seen.
    void ShowTutorials();
    void HideTutorials();
    void ShowTutorialWeapon();
    void HideTutorialWeapon();
    void ShowJoystick();
    void HideUIPlay();
    /// Opens the rescue offer for `data`; `onClaim` gets the answer (true: the video was watched).
    void ShowRescuePet(std::function<void(bool)> onClaim, AnimalData* data);
    /// At the HUD's start (but at the fourth level): the rating panel at 10, 15, 20 ... levels
    /// passed, once each, until the player has rated.
    void ShowRate();
    static bool RateDue(int display);

protected:
    void Awake() override;
    void SetLabelsActive(bool active);
    void Start() override;
    void OnDestroy() override;

private:
    /// The shown level clamped to the table's rows; -1 (logged) without a table.
    int CurrentRow() const;
};
