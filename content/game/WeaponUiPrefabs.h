#pragma once

namespace engine {
class RectTransform;
}

namespace content {

/// The fight's weapon screens and the booster wheel, placed in the HUD: the weapon carousel under
/// the fight's labels, the treasure offer (sorting 35) and the booster wheel (sorting 30), both
/// over the menu and under the result panels.
void BuildWeaponScreens(engine::RectTransform* hudRoot);

} // namespace content
