#pragma once
#include "engine/ui/Joystick.h"

namespace engine {

/// A joystick whose background jumps to where the finger lands inside the joystick's rectangle
/// (a large touch zone), then works like a fixed one. With returnOnRelease the background goes
/// back to where it started when the finger lifts.
class RepositionableJoystick : public Joystick {
public:
    bool returnOnRelease() const { return returnOnRelease_; }
    void SetReturnOnRelease(bool v) { returnOnRelease_ = v; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    bool returnOnRelease_ = true;
    bool haveHome_ = false;
    Vec2 home_{0};
};

} // namespace engine
