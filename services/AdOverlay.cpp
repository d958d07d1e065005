/*
 * Draws a full-screen card that stands for an advertisement and reports whether its countdown ran
 * out. Create builds the canvas and leaves it hidden; Show sets the format and time and activates
 * it; Update runs the time down, and Refresh turns the state into bar, text and button. Close
 * hides the card and answers the callback, with true only when no time remains. OverlayAdPresenter
 * creates the overlay when first needed and passes each request to Show.
 */
#include "services/AdOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <cmath>
#include <utility>

using namespace engine;

namespace Nimbrel::Services {

namespace {
constexpr int kSortingOrder = 30000; // above every game canvas
}

AdOverlay* AdOverlay::Create() {
    using B = UiBuilder;
    Canvas* canvas = Canvas::Create("Advertisement", kSortingOrder);
    Object::DontDestroyOnLoad(canvas->gameObject());
    RectTransform* root = canvas->rectTransform();
    auto* self = canvas->gameObject()->AddComponent<AdOverlay>();

    // The dim blocks every touch behind the card.
    B::AddFill(root, "Dim")->gameObject()->AddComponent<Image>()->SetColor({0.04f, 0.05f, 0.1f, 0.92f});
    B::AddShadow(root, {900, 1300}, {0, 0}, 48, 18);
    Image* card = B::AddRounded(root, "Card", {0.16f, 0.18f, 0.28f, 1}, {900, 1300}, 48);
    RectTransform* c = card->rectTransform();
    B::AddLabel(c, "Tag", "Advertisement", 44, {0.8f, 0.82f, 0.9f, 1}, TextAnchor::MiddleCenter, 0, {600, 70},
                {0, 560});
    self->title_ = B::AddLabel(c, "Title", "", 88, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5, {820, 200}, {0, 300});
    B::AddImage(c, "Play", UiSprites::Get("circle"), {1, 1, 1, 0.12f}, {360, 360}, {0, -20});
    B::AddLabel(c, "PlayIcon", "\xE2\x96\xB6", 150, {1, 1, 1, 0.9f}, TextAnchor::MiddleCenter, 0, {360, 360},
                {0, -20});
    Image* barBack = B::AddRounded(c, "BarBack", {1, 1, 1, 0.15f}, {700, 36}, 18, {0, -320});
    // Same size as its backing; the fill amount set in Refresh shows the progress, not the width.
    self->bar_ = B::AddRounded(barBack->rectTransform(), "Bar", B::kGreen, {700, 36}, 18);
    self->bar_->SetType(Image::Type::Filled);
    self->bar_->SetFillMethod(Image::FillMethod::Horizontal);
    self->countdown_ =
        B::AddLabel(c, "Countdown", "", 54, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4, {800, 90}, {0, -420});
    self->close_ = B::AddButton(root, "Close", "X", B::kGrey, {130, 130}, {-40, -40}, {1, 1}, 60);
    self->close_->SetShortcut(engine::Input::Action::Cancel);
    // The click handler holds a Ref and tests it, so a click after the overlay is gone does
    // nothing.
    Ref<AdOverlay> ref = self;
    self->close_->onClick += [ref] {
        if (ref) ref->Close();
    };
    canvas->gameObject()->SetActive(false);
    return self;
}

void AdOverlay::Show(AdFormat format, float seconds, std::function<void(bool)> onClosed) {
    // Every advertisement answers exactly once: one still up when another comes ends unwatched.
    if (showing_ && onClosed_) std::exchange(onClosed_, nullptr)(false);
    format_ = format;
    // A zero or negative length counts as already watched: the bar is full and the card can be
    // closed at once.
    total_ = std::max(0.0f, seconds);
    remaining_ = total_;
    onClosed_ = std::move(onClosed);
    showing_ = true;
    gameObject()->SetActive(true);
    if (title_)
        title_->SetText(format == AdFormat::Rewarded  ? "Watch to the end\nfor your reward"
                        : format == AdFormat::AppOpen ? "Welcome back!"
                                                      : "A short break");
    Refresh();
}

void AdOverlay::Close() {
    if (!showing_) return;
    // Cleared first, so a second Close returns early and the callback sees isShowing as false.
    showing_ = false;
    bool watched = remaining_ <= 0.0f;
    gameObject()->SetActive(false);
    // The callback comes last because it may call Show again; hiding the card or clearing
    // onClosed_ after it would undo the new advertisement.
    auto cb = std::move(onClosed_);
    onClosed_ = nullptr;
    if (cb) cb(watched);
}

void AdOverlay::Update() {
    if (!showing_) return;
    remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime());
    Refresh();
}

void AdOverlay::Refresh() {
    // With 10 s in total and 2.5 s left the bar is 0.75 full. The test avoids dividing by a total
    // of 0.
    if (bar_) bar_->SetFillAmount(total_ > 0 ? 1.0f - remaining_ / total_ : 1.0f);
    if (countdown_) {
        // Rounds up, so 2.1 s reads as 3 and the finished text appears only at zero, the same
        // point from which Close reports the advertisement as watched.
        int s = static_cast<int>(std::ceil(remaining_));
        if (s > 0)
            countdown_->SetText(format_ == AdFormat::Rewarded ? "Reward in " + std::to_string(s) + " s"
                                                              : "Skip in " + std::to_string(s) + " s");
        else
            countdown_->SetText(format_ == AdFormat::Rewarded ? "Reward earned! Close to collect" : "You can close now");
    }
    // An interstitial can only be closed once its countdown ran out; a rewarded video at any time.
    if (close_) close_->SetInteractable(format_ == AdFormat::Rewarded || remaining_ <= 0.0f);
}

void OverlayAdPresenter::Present(AdFormat format, const std::string&, float seconds, std::function<void(bool)> onClosed) {
    if (!overlay_) overlay_ = AdOverlay::Create();
    overlay_->Show(format, seconds, std::move(onClosed));
}

bool OverlayAdPresenter::isPresenting() const { return overlay_ && overlay_->isShowing(); }

} // namespace Nimbrel::Services
