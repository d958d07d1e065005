#include "progression/OutfitManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"

#include <algorithm>

using engine::Prefs;

namespace Nimbrel::Application::Manager {

std::string OutfitManager::currentOutfit() { return Prefs::GetString("currentOutfit", "Default"); }
void OutfitManager::SetCurrentOutfit(const std::string& name) { Prefs::SetString("currentOutfit", name); }
float OutfitManager::currentProgress() { return Prefs::GetFloat("currentOutfitProgress", 0.0f); }
void OutfitManager::SetCurrentProgress(float value) { Prefs::SetFloat("currentOutfitProgress", std::min(value, 100.0f)); }
int OutfitManager::currentUnlockOutfit() { return Prefs::GetInt("NextUnlockOutfit", 0); }
void OutfitManager::SetCurrentUnlockOutfit(int index) { Prefs::SetInt("NextUnlockOutfit", index); }

void OutfitManager::Initialize() {
    if (isInitialize) return;
    outfitCollection = engine::Resources::Load<OutfitCollection>("Collection/OutfitCollection");
    if (!outfitCollection) return;
    isInitialize = true;
    std::string worn = currentOutfit();
    currentOutfitData = nullptr;
    for (const OutfitData& d : outfitCollection->outfitDatas)
        if (d.name == worn) {
            currentOutfitData = &d;
            break;
        }
    if (!currentOutfitData && outfitCollection->outfitDatas.empty()) {
        engine::Log::Error("the outfit catalogue is empty; the hero has nothing to wear");
    } else if (!currentOutfitData) {
        // A saved name the catalogue no longer has falls back to the first outfit.
        engine::Log::Warning("outfit \"{}\" is not in the catalogue; wearing \"{}\"", worn,
                             outfitCollection->outfitDatas.front().name);
        currentOutfitData = &outfitCollection->outfitDatas.front();
    }
}

OutfitManager::OutfitCollection* OutfitManager::GetOutfitCollection() {
    Initialize();
    return outfitCollection;
}

int OutfitManager::GetUnlockedOutfitQty() {
    const OutfitCollection* c = GetOutfitCollection();
    if (!c) return 0;
    return static_cast<int>(std::count_if(c->outfitDatas.begin(), c->outfitDatas.end(),
                                          [](const OutfitData& d) { return d.IsUnlock(); }));
}

void OutfitManager::Reset() {
    isInitialize = false;
    outfitCollection = nullptr;
    currentOutfitData = nullptr;
}

} // namespace Nimbrel::Application::Manager
