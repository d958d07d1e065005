#pragma once
#include "foundation/Node.h"

namespace Nimbrel::Scripts::Application {

/// Base of full screens (menu, loading).
class Screen : public Node {};

} // namespace Nimbrel::Scripts::Application
