#pragma once

/// Rules of the match that depend only on numbers.
struct MatchRules {
    /// A weapon chest is placed on level index L (0-based) when L is 2, or when L > 3 and
    /// L mod 5 is 4 or 1: 2, 4, 6, 9, 11, 14, 16, ...
    static bool HasChest(int level) { return level <= 3 ? level == 2 : (level % 5 == 4 || level % 5 == 1); }
    /// Food pickups scattered per match: 12 to 20 inclusive.
    static constexpr int kMinFood = 12;
    static constexpr int kMaxFood = 20;
    /// Outfit progress added by a win and by a loss.
    static constexpr float kWinProgress = 25.0f;
    static constexpr float kLoseProgress = 15.0f;
};
