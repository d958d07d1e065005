#pragma once
#include "foundation/Node.h"

/// Hides its object `time` seconds (scaled) after every enable: effects and popping labels.
/// Each enable schedules one more call; a pending one is not cancelled.
class AutoDeactivate : public Nimbrel::Node {
public:
    /// Seconds, from the scene or template.
    float time = 0.0f;

protected:
    void OnEnable() override;
};
