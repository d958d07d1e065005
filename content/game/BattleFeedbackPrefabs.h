#pragma once

namespace content {

/// Registers the health bar templates (hero, enemy, shield enemy) and the damage text template
/// under the paths HealBarController and DamagePopUp load them from.
void RegisterBattleFeedbackPrefabs();

} // namespace content
