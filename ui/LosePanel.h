#pragma once
#include "ui/ResultPanel.h"

namespace engine {
class Button;
}

/// The lose panel: retry the level for the consolation reward, or skip it for nothing.
class LosePanel : public ResultPanel {
public:
    /// Outfit progress a loss adds, percent.
    static constexpr float kProgressStep = 15.0f;
    static constexpr const char* kPrefabPath = "UI/Lose Panel";

    engine::Ref<engine::Button> skip;
    engine::Ref<engine::Button> retry;

    /// Opens the panel for a consolation reward of `coin`; a second loss of the same level in this
    /// run raises DataController::ShowSpecialOfferNextLevel.
    void Show(int coin);

private:
    void SetChoicesInteractable(bool v);
};
