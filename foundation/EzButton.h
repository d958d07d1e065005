#pragma once
#include "engine/core/Behaviour.h"

/// A marker component for simple buttons: no behaviour of its own.
class EzButton : public engine::Behaviour {};
