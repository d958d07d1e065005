/*
 * Tracks which outfit is worn and which locked one to offer next. The choices live in Prefs, while
 * the catalogue is loaded on demand: GetOutfitCollection runs Initialize, and both the unlock
 * count and the next offer go through it. currentOutfitData points into the catalogue's own
 * vector, so that list must not be resized or replaced while the pointer is in use.
 */
#include "progression/OutfitManager.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"

#include <algorithm>

using engine::Log;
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
    // The flag is still false here, so a failed load is tried again on the next call.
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
        // Only the pointer falls back; the saved name stays as it was.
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

const OutfitManager::OutfitData* OutfitManager::GetNextUnlockableOutfitData() {
    const OutfitCollection* c = GetOutfitCollection();
    if (!c) return nullptr;
    const auto& list = c->outfitDatas;
    const int n = static_cast<int>(list.size());
    // From here on at least one outfit is locked, so the searches below have something to find.
    if (std::none_of(list.begin(), list.end(), [](const OutfitData& d) { return !d.IsUnlock(); })) return nullptr;
    int last = currentUnlockOutfit();
    if (last < 0 || last >= n) {
        // Searching from -1 finds the first locked outfit.
        Log::Warning("saved NextUnlockOutfit {} is outside the catalogue of {}; starting over", last, n);
        last = -1;
    }
    for (int i = last + 1; i < n; ++i)
        if (!list[static_cast<size_t>(i)].IsUnlock()) {
            SetCurrentUnlockOutfit(i);
            return &list[static_cast<size_t>(i)];
        }
    // Wraps to the start but stops before last. With five outfits, 1 and 3 locked and last at 3,
    // index 4 is owned, so this loop reaches 1, saves it and returns it.
    for (int i = 0; i < last; ++i)
        if (!list[static_cast<size_t>(i)].IsUnlock()) {
            SetCurrentUnlockOutfit(i);
            return &list[static_cast<size_t>(i)];
        }
    // Both searches skipped last itself, so it is the only locked one. A last of -1 cannot get
    // here, because the first loop then covers the whole list.
    return &list[static_cast<size_t>(last)];
}

void OutfitManager::Wear(const OutfitData& data) {
    SetCurrentOutfit(data.name);
    // Keeps the address, so data should be an element of the loaded catalogue and not a temporary.
    currentOutfitData = &data;
}

void OutfitManager::Reset() {
    isInitialize = false;
    outfitCollection = nullptr;
    currentOutfitData = nullptr;
}

} // namespace Nimbrel::Application::Manager
