/*
 * Schedules Deactivate through Invoke once the base enable step has run.
 */
#include "foundation/AutoDeactivate.h"

void AutoDeactivate::OnEnable() {
    Node::OnEnable();
    Invoke("Deactivate", [this] { Deactivate(); }, time);
}
