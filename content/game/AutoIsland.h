#pragma once
#include "engine/core/MathTypes.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace content {

/// The bot's visits to the island between fights: every fourth menu once the BUILD entry shows, it
/// opens the island, clears the tombs by walking the keeper into them, buys the cheapest
/// affordable building or decoration level (every other visit it first skips a running build by
/// video), buys the best food the stock pays for and walks the keeper from animal to animal until
/// the pile is eaten, over the coins they burst out, then goes back to fight. Every step is a tap on a real control or the stick.
class AutoIsland {
public:
    /// What the bot does this frame: a tap, a finger held towards a world direction, or nothing.
    struct Step {
        const engine::RectTransform* tap = nullptr;
        bool steer = false;
        engine::Vec3 direction{0.0f};
        /// Frames to leave after the tap (a video plays over everything).
        int cooldown = 0;
    };

    /// Plans a visit for the menu before fight number `fight` (counted from 0 in this run).
    void OnMenu(int fight);
    /// A visit is planned or under way (from the menu's BUILD press to the return).
    bool busy() const { return stage_ != Stage::None; }
    /// A scene finished loading: the island reached, or the fights again.
    void OnSceneLoaded();
    /// On the menu: the BUILD entry to press, or null (then the visit is dropped).
    const engine::RectTransform* OpenFromMenu();
    /// On the island, once per frame; `seconds` is the frame's unscaled time.
    Step Next(float seconds);
    /// The saved scene is the island's.
    static bool OnIsland();

    /// Map-object levels bought (saved state, every object).
    static int LevelsBought();
    /// Tombs cleared since the last call.
    int TakeTombsCleared();
    /// Animals that ate since the last call.
    int TakeAnimalsFed();

    /// The island's invariants, checked every frame: an empty string when they hold. Remembers
    /// each running build's seconds left so that a rise is caught on a later frame.
    std::string CheckInvariants();

private:
    enum class Stage { None, Open, Opening, Arrive, Tombs, OpenBuild, Buy, CloseBuild, OpenFood, BuyFood, Feed, Coins, Leave, Gone };
    Step Tombs();
    Step Buy();
    Step Feed();
    Step Coins();
    void Enter(Stage s);

    Stage stage_ = Stage::None;
    int visits_ = 0;
    int lastFight_ = -1; ///< the fight whose menu was planned
    int openingFrames_ = 0;
    float frameSeconds_ = 0.0f;
    float stageSeconds_ = 0.0f;  ///< in the current stage
    float targetSeconds_ = 0.0f; ///< walking to the current animal
    const void* target_ = nullptr;
    int tombsCleared_ = 0;
    int tombsSeen_ = 0;  ///< active tombs last frame
    int fed_ = 0;
    int fedSeen_ = 0;    ///< animals that had eaten from the pile last frame
    bool skipped_ = false; ///< this visit's skip video was asked for
    bool bought_ = false;
    std::vector<const void*> given_up_; ///< animals out of reach on this visit
    /// Per running build: its level and the seconds left last seen.
    std::map<std::string, std::pair<int, int>> builds_;
};

} // namespace content
