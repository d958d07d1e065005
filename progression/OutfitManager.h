#pragma once
#include "progression/OutfitCollection.h"

#include <string>

namespace Nimbrel::Application::Manager {

/// The worn outfit, the progress bar towards the next and the index of the outfit offered last.
class OutfitManager {
public:
    using OutfitData = Nimbrel::Scripts::Application::Data::OutfitData;
    using OutfitCollection = Nimbrel::Scripts::Application::Data::OutfitCollection;

    static std::string currentOutfit();
    static void SetCurrentOutfit(const std::string& name);
    /// 0 … 100; stored clamped to at most 100.
    static float currentProgress();
    static void SetCurrentProgress(float value);
    static int currentUnlockOutfit();
    static void SetCurrentUnlockOutfit(int index);

    static inline const OutfitData* currentOutfitData = nullptr;
    static inline OutfitCollection* outfitCollection = nullptr;
    static inline bool isInitialize = false;

    /// Once per run: loads the catalogue and finds the worn outfit.
    static void Initialize();
    static OutfitCollection* GetOutfitCollection();
    /// Outfits the player may wear (Default ones included); 0 without a catalogue.
    static int GetUnlockedOutfitQty();
    /// The next locked outfit to offer after the one offered last (wrapping round), stored as the
    /// new last offer; the only locked one again and again; none when every outfit is owned. A
    /// damaged saved index (negative, past the end) reads as offered-none-yet.
    static const OutfitData* GetNextUnlockableOutfitData();
    /// Wears `data` (saved) and remembers it as the worn one.
    static void Wear(const OutfitData& data);
    /// Forgets the loaded catalogue (tests).
    static void Reset();
};

} // namespace Nimbrel::Application::Manager
