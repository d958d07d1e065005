#pragma once
#include "engine/core/Behaviour.h"

/// Plays the table's click on every click of the engine button on the same object.
class ClickSound : public engine::Behaviour {
public:
    /// Listen to the button when starting; false leaves the wiring to the caller.
    bool autoInit = true;

    void Click();

protected:
    void Start() override;
    void OnDestroy() override;
};
