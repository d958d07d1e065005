/*
 * Loads the weapon catalogue on first request and hands out the same pointer afterwards. The flag
 * is set before the load, so a failed load is logged once and stays null until Reset.
 */
#include "battle/weapons/WeaponsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Nimbrel::Application::Manager {

void WeaponsManager::Initialize() {
    if (isInitialize) return;
    isInitialize = true;
    weaponCollection = engine::Resources::Load<CharacterWeaponCollection>(kCollectionPath);
    if (!weaponCollection) engine::Log::Error("WeaponsManager: no weapon catalogue at \"{}\"", kCollectionPath);
}

WeaponsManager::CharacterWeaponCollection* WeaponsManager::GetWeaponCollection() {
    Initialize();
    return weaponCollection;
}

void WeaponsManager::Reset() {
    isInitialize = false;
    weaponCollection = nullptr;
}

} // namespace Nimbrel::Application::Manager
