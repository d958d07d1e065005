/*
 * Passes each trigger entry on to the wired callback, or drops it when none is set.
 */
#include "foundation/EnterColliderEvent.h"

void EnterColliderEvent::OnTriggerEnter(engine::Collider* other) {
    if (onTriggerEnter) onTriggerEnter(other);
}
