#pragma once
#include "engine/core/Behaviour.h"

/// Marks an object as a pickup icon for lookups by type; no data, no behaviour.
class TakeIcon : public engine::Behaviour {};
