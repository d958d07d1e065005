#pragma once
#include "foundation/Node.h"

namespace Nimbrel::Scripts::Application {

/// Base of things in the world (fighters, pickups, island objects).
class Entity : public Node {};

} // namespace Nimbrel::Scripts::Application
