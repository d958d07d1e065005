#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen for this frame. Positions are in Input's pixel space (see Input).
struct Touch {
    /// Small id, the lowest free one when the finger went down; the mouse's left button is a touch
    /// too and takes id 0 when it is free.
    int fingerId = 0;
    Vec2 position{0.0f};
    /// Where the finger first touched.
    Vec2 rawPosition{0.0f};
    /// Movement since the last frame, pixels.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    float pressure = 1.0f;
    /// True for the mouse acting as a touch.
    bool fromMouse = false;
};

} // namespace engine
