#pragma once
#include "foundation/Node.h"

#include <functional>

namespace engine {
class Image;
class Text;
} // namespace engine
namespace Nimbrel {
class Text;
}

/// What the win and lose panels share: the level and coin labels and the outfit progress bar.
class ResultPanel : public Nimbrel::Node {
public:
    /// Outfit bar run, seconds.
    static constexpr float kProgressSeconds = 0.6f;

    /// The panel card; pops in from kPopFrom scale when shown. Optional.
    engine::Ref<engine::Transform> card;
    static constexpr float kPopFrom = 0.6f;
    static constexpr float kPopSeconds = 0.35f;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Image> outfitProgressImage; ///< filled image, fill = progress / 100
    engine::Ref<Nimbrel::Text> outfitProgressText;  ///< template taking one integer
    /// Opens the new-outfit offer when the bar fills; returns false when every outfit is owned.
    /// Unset, a full bar is kept full rather than spent on nothing.
    std::function<bool()> openNewOutfit;

    /// Animates the outfit bar from currentProgress − step to currentProgress; a full bar resets
    /// the progress to 0 once the new-outfit offer is opened.
    void RunProgress(float step);

protected:
    /// "Level N" (the level just played) and "<sprite=0> coin"; pops the card in.
    void WriteLabels(int coin);
    /// Into the wallet through the coin counter when the scene has one.
    static void PayCoins(int coin);
    /// LevelManager::Next, or Load when `same`; a scene without a level manager only logs.
    static void LeaveLevel(bool same);
    /// An interstitial with `placement` and no close action, except on the very first level.
    static void ShowInterstitialAfterFirstLevel(const char* placement);
    /// True the first time only: the panel pays and leaves once, whichever way out is pressed
    /// first (a second press, a key and a tap together, a video ending after no thanks).
    bool BeginLeaving();
    bool leaving() const { return leaving_; }

private:
    void ShowProgress(float value);
    bool leaving_ = false;
};
