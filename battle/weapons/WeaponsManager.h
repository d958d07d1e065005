#pragma once
#include "battle/weapons/WeaponData.h"

namespace Nimbrel::Application::Manager {

/// The weapon catalogue, loaded once per run from "Collection/CharacterWeaponCollection".
class WeaponsManager {
public:
    using CharacterWeaponCollection = Nimbrel::Scripts::Application::Data::CharacterWeaponCollection;
    static constexpr const char* kCollectionPath = "Collection/CharacterWeaponCollection";

    static inline bool isInitialize = false;
    static inline CharacterWeaponCollection* weaponCollection = nullptr;

    static void Initialize();
    /// The catalogue; null (logged once) when the asset is missing or broken.
    static CharacterWeaponCollection* GetWeaponCollection();
    /// Forgets the loaded catalogue (tests).
    static void Reset();
};

} // namespace Nimbrel::Application::Manager
