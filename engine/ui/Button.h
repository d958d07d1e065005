#pragma once
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"

#include <optional>

namespace engine {

/// A press area that raises onClick when a pointer goes down and up on it while it is
/// interactable. onClick.Invoke() fires it from code. With a shortcut, the keyboard or gamepad
/// action (Submit, Cancel) presses it too while it is shown, interactable and uncovered: only when
/// a tap on its centre would reach it, so a panel or an advertisement above takes the key.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    std::optional<Input::Action> shortcut() const { return shortcut_; }
    void SetShortcut(std::optional<Input::Action> action) { shortcut_ = action; }

    /// A tap on its centre would reach it (nothing covers it).
    bool ReachableAtCentre() const;

protected:
    void Update() override;

private:
    std::optional<Input::Action> shortcut_;
};

} // namespace engine
