/*
 * Stores the choice in Prefs as an int, on when unset.
 */
#include "foundation/AimAssist.h"

#include "engine/platform/Prefs.h"

bool AimAssist::IsOn() { return engine::Prefs::GetInt(kKey, 1) != 0; }
void AimAssist::SetIsOn(bool on) { engine::Prefs::SetInt(kKey, on ? 1 : 0); }
