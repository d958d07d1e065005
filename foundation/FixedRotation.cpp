/*
 * Sets the world rotation back to identity on every update, cancelling any turn inherited from the
 * parent.
 */
#include "foundation/FixedRotation.h"

#include "engine/core/Transform.h"

namespace Nimbrel::Scripts::Application {

void FixedRotation::Update() { transform()->SetRotation(engine::QuatIdentity); }

} // namespace Nimbrel::Scripts::Application
