#pragma once

class Character;

namespace content {

/// Registers the weapons' templates: the held models "Prefabs/Weapons/<Name>" and their swing
/// effects "Prefabs/Weapons/<Name> Effect" (the catalogue names them).
void RegisterWeaponPrefabs();

/// Gives the hero template its weapon holder: the sword's arc zone in front and the scythe's ring
/// zone around it (inactive triggers), and their ground indicators (hidden, scale 0).
void AddWeaponHolder(Character* hero);

/// The weapons' and boosters' icons ("weapon:<Name>", "booster:<TypeName>") in the icon cache.
void RenderWeaponIcons();

} // namespace content
