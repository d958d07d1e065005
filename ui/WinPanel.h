#pragma once
#include "ui/ResultPanel.h"

namespace engine {
class Button;
class Text;
} // namespace engine
class BonusButton;

/// The win panel: the level's coin reward, the multiplier video and the way to the next level.
class WinPanel : public ResultPanel {
public:
    /// Outfit progress a win adds, percent.
    static constexpr float kProgressStep = 25.0f;
    static constexpr const char* kPrefabPath = "UI/Win Panel";
    /// Delay between the bonus coins landing and the next level, seconds.
    static constexpr float kBonusNextDelay = 2.0f;

    engine::Ref<BonusButton> button;
    engine::Ref<engine::Button> noThanks;
    engine::Ref<engine::Button> nextButton; ///< the very first level only
    /// Says why a bonus video paid nothing; hidden until one did.
    engine::Ref<engine::Text> bonusNotice;
    static constexpr const char* kBonusNoticeText = "The video ended early: no bonus. Try again or take your coins.";

    /// Opens the panel for a base reward of `coin`. Listeners are added, never removed: the panel
    /// is shown once per scene load.
    void Show(int coin);

private:
    void OnBonus(int amount);
    void SetChoicesInteractable(bool v);
};
