#pragma once

/// Level progression reported to analytics; the progression name is `level` + 1 in decimal.
class LevelEvent {
public:
    static void StartLevel(int level);
    static void CompleteLevel(int level);
    static void FailLevel(int level);
};
