#pragma once
#include "services/AdPresenter.h"

#include "engine/core/Behaviour.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace Nimbrel::Services {

/// The local advertisement drawn by the game: a full-screen card above everything with a countdown,
/// a close button and, for rewarded videos, the reward only when the countdown ran out. It counts
/// real time, so it plays while the game is paused.
class AdOverlay : public engine::Behaviour {
public:
    static AdOverlay* Create();
    void Show(AdFormat format, float seconds, std::function<void(bool)> onClosed);
    bool isShowing() const { return showing_; }
    /// Closes as the player would with the close button.
    void Close();

protected:
    void Update() override;

private:
    void Refresh();
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Button> close_;
    engine::Ref<engine::Image> bar_;
    std::function<void(bool)> onClosed_;
    AdFormat format_ = AdFormat::Interstitial;
    float total_ = 0;
    float remaining_ = 0;
    bool showing_ = false;
};

/// AdPresenter that shows the AdOverlay.
class OverlayAdPresenter : public AdPresenter {
public:
    void Present(AdFormat format, const std::string& unit, float seconds,
                 std::function<void(bool watchedToEnd)> onClosed) override;
    bool isPresenting() const override;

private:
    engine::Ref<AdOverlay> overlay_;
};

} // namespace Nimbrel::Services
