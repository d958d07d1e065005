#pragma once
#include "engine/ui/Joystick.h"

namespace engine {

/// A joystick whose background stays where it was placed.
class FixedJoystick : public Joystick {};

} // namespace engine
