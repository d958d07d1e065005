#pragma once
#include "content/game/AutoCollector.h"
#include "content/game/AutoIsland.h"
#include "engine/core/Application.h"
#include "engine/core/MathTypes.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class RectTransform;
}
class Character;

namespace content {

struct AutoPlayDef {
    /// Levels to play from the current saved state.
    int levels = 1;
    /// One JSON line per level and a summary on stdout.
    bool print = true;
    /// A level not decided within this many simulated seconds fails the run.
    float maxLevelSeconds = 600.0f;
};

/// The bot behind `nimbrel --autoplay`: it plays levels the way a player does, with a finger on
/// the stick (hold towards the target to walk and charge, release to dash) and taps on the real
/// buttons of the menu and the result panels. It alternates the panels' choices (bonus video,
/// no thanks, retry, skip) so every path is taken, and checks the game's invariants as it goes.
/// An engine system: it reads the frame's outcome at its end and queues the next frame's input.
class AutoPlayer : public engine::EngineSystem {
public:
    struct Level {
        int level = 0; ///< the shown level number
        std::string result; ///< "win" or "lose"
        float seconds = 0.0f; ///< simulated, from the match start to the decision
        int kills = 0;
        /// The level row's enemies by kind ("plain", "boss", "bomb", "mage", "shield"), as JSON.
        std::string enemies;
        int coins = 0; ///< balance change, rewards included
        int spent = 0; ///< coins spent in the menu before the match
        int food = 0;  ///< stock change
        int frames = 0;
        std::string booster = "None"; ///< the booster the wheel granted for this fight
        std::string weapon = "None";  ///< the last weapon swung in this fight
        long rssKb = 0; ///< resident size when the level ended
        int stats[5] = {0, 0, 0, 0, 0}; ///< health, attack, strength, speed, charge levels at the end
        std::string outfit;             ///< worn at the end
        int buildings = 0;   ///< island map-object levels bought so far
        float hunger = 0.0f; ///< the island's hunger points at the end
        int tombs = 0;       ///< tombs cleared on the island visit before the level
        int fed = 0;         ///< animals fed on that visit
    };

    /// Installs the bot; null when one already runs.
    static AutoPlayer* Start(const AutoPlayDef& def);
    static void Stop();
    static AutoPlayer* Current();

    bool finished() const { return finished_; }
    /// 0 once every level was played; 1 after a stuck level or a broken invariant.
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }
    /// Ends the run early, as a signal asks: the summary says which signal stopped it.
    void Interrupt(const std::string& signalName);
    const std::vector<Level>& levels() const { return levels_; }

    void OnEndOfFrame() override;
    void OnSceneLoaded() override;
    void OnShutdown() override;

private:
    explicit AutoPlayer(const AutoPlayDef& def) : def_(def) {}
    void Fight();
    void Steer(const engine::Vec3& dir);
    void Release();
    bool TapButton(const engine::Button* button);
    void TapRect(const engine::RectTransform* rect);
    void Press();
    /// The booster wheel: spins (sometimes braking) or declines; then waits for it to pay.
    bool TakeWheel();
    /// The treasure offer: buys an affordable weapon, sometimes watches for the video one, else
    /// closes it.
    void TakeTreasure();
    /// With a weapon in hand: walks to the enemy holding, lets go within reach to swing.
    void Swing(::Character* hero, float dist, const engine::Vec3& dir);
    bool TutorialOpen() const;
    /// The tutorial overlay: follows its steps (waiting out the gaps between them), or every third
    /// menu closes it.
    bool HandleMenuTutorial();
    /// The new-outfit offer: claims it with the video, or leaves it when no video comes.
    bool HandleOutfitOffer();
    /// The special offer: watches for the gift the run lacks most (food below a visit's worth,
    /// else coins), or declines every third one and one whose video does not come.
    bool HandleSpecialOffer();
    /// In the menu: buys the cheapest affordable stat through the stats screen, sometimes
    /// changes outfit, then plays. True while it has something to do before play.
    bool Shop();
    void TrackCoins();
    void CheckInvariants();
    void Finish(int code, const std::string& why);
    void Record();

    AutoPlayDef def_;
    std::vector<Level> levels_;
    Level current_;
    bool inMatch_ = false;
    bool decided_ = false;
    bool holding_ = false;
    int startCoins_ = 0;
    int sceneCoins_ = 0; ///< the balance when the level's scene loaded (before any booster was paid)
    int treasureTaps_ = 0;
    int spinFrames_ = 0; ///< frames the wheel has drifted (before the spin) or spun this offer
    int startFood_ = 0;
    engine::Vec3 dashFrom_{0.0f}; ///< where the last dash was released
    int stuckDashes_ = 0;
    int detourFrames_ = 0;
    int choice_ = 0;      ///< rotates the result panels' choices
    int tapCooldown_ = 0; ///< frames before the next tap
    float sceneSeconds_ = 0.0f; ///< unscaled, since the last scene load
    float levelClock_ = 0.0f;   ///< unscaled, since the match started
    bool finished_ = false;
    AutoCollector collector_;
    AutoIsland island_;
    bool islandPlanned_ = false; ///< this menu's island visit is decided
    int tombsCleared_ = 0;       ///< since the last level's line
    int animalsFed_ = 0;         ///< since the last level's line
    bool visitPlanned_ = false; ///< this menu's pet-screen visit is decided
    bool shopDone_ = false;      ///< this menu's stats shopping is over
    bool outfitDone_ = false;    ///< this menu's outfit visit is over
    int offerTaps_ = 0;          ///< claim presses on the offer shown
    int giftWatches_ = 0;        ///< videos asked for on the special offer shown
    int giftWaits_ = 0;          ///< frames the special offer waited for a video
    int gifts_ = 0;              ///< special-offer videos asked for in the run
    int lastCoins_ = -1;
    long earned_ = 0;
    long spentStats_ = 0;
    long spentLab_ = 0;
    long spentOther_ = 0;
    long spentIsland_ = 0; ///< buildings, decorations and tombs
    long spentMark_ = 0; ///< spending counted into the levels before
    bool spendingOnStats_ = false; ///< the stats screen is open: a drop in the balance is a stat bought
    bool spendingOnLab_ = false;   ///< a pet-screen visit runs: a drop is a merge
    /// The island's screen steps for the bot: a tap, the stick, or nothing.
    void VisitIsland();
    int exitCode_ = 0;
    std::string failure_;
    std::string interrupted_;
};

} // namespace content
