#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

/// "Quit the game?" over the main menu: Escape (or the gamepad's B) on the menu opens it when no
/// shortcut button took the press and nothing covers the menu; Quit (Enter, A, Start) ends the run,
/// Stay (Escape, B) closes it. Lives on the menu's canvas, so it only listens while the menu shows.
class QuitDialog : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;   ///< the dim and the card, hidden until opened
    engine::Ref<engine::Button> quitButton;
    engine::Ref<engine::Button> stayButton;
    /// Uncovered only while the menu is the top screen (its PLAY button).
    engine::Ref<engine::Button> menuProbe;

    bool isOpen() const;
    void Open();
    void Close();

protected:
    void Start() override;
    void LateUpdate() override;
};
