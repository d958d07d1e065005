#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A press area that raises onClick when a pointer goes down and up on it while it is
/// interactable. onClick.Invoke() fires it from code.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
