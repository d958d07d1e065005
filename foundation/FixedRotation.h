#pragma once
#include "foundation/Node.h"

namespace Nimbrel::Scripts::Application {

/// Keeps a world rotation of (0, 0, 0) while the parent turns (labels, bars over heads).
class FixedRotation : public Node {
protected:
    void Update() override;
};

} // namespace Nimbrel::Scripts::Application
