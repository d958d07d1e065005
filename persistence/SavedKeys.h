#pragma once
#include "engine/platform/Prefs.h"

#include <optional>
#include <span>
#include <string_view>

/// Every fixed saved key of the game with its type and the default read when it is absent.
/// Keys built from a name ("animals_unlock_" + species, name + "_Index", ...) are listed by prefix.
struct SavedKey {
    std::string_view key;
    engine::Prefs::Type type;
    int intDefault = 0;
    float floatDefault = 0.0f;
    std::string_view stringDefault = "";
    bool prefix = false; ///< the key is this text followed (or, for suffixes, preceded) by a name
};

class SavedKeys {
public:
    /// The most a saved count (coins, food, levels passed, launches) may hold: sums of two stay
    /// inside an int, and the shown level (count + 1) never overflows.
    static constexpr int kMaxCount = 1'000'000'000;
    static_assert(2LL * kMaxCount + 1 <= INT32_MAX);
    static std::span<const SavedKey> All();
    /// The entry for a stored key, matching prefixed and suffixed families; null when unknown.
    static const SavedKey* Find(std::string_view storedKey);
    /// The values a saved number may hold, checked on every read from the file (Prefs::SetRangeCheck);
    /// none for flags and texts.
    static std::optional<engine::PrefsRange> Range(std::string_view storedKey);
};
