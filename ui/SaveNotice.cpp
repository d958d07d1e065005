/*
 * Warns the player while the preferences store reports a problem. Update compares that text each
 * frame with the reason on the card and the one dismissed, and shows, rewrites or hides the card
 * accordingly. An empty text means that there is nothing to report.
 */
#include "ui/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;

namespace {
constexpr int kSortingOrder = 29000; // above the game, below an advertisement
constexpr Vec2 kCard{1000, 250};
} // namespace

SaveNotice* SaveNotice::Create() {
    using B = UiBuilder;
    Canvas* canvas = Canvas::Create("Save Notice", kSortingOrder);
    // The canvas outlives scene changes and each call builds another one, so a single call serves
    // the whole run.
    Object::DontDestroyOnLoad(canvas->gameObject());
    RectTransform* root = canvas->rectTransform();
    auto* self = canvas->gameObject()->AddComponent<SaveNotice>();
    RectTransform* area = B::AddRect(root, "Area", kCard, {0, -190}, {0.5f, 1.0f});
    self->card_ = area->gameObject();
    B::AddShadow(area, kCard, {0, 0}, 36, 12);
    RectTransform* c = B::AddRounded(area, "Card", {0.55f, 0.12f, 0.12f, 0.96f}, kCard, 36)->rectTransform();
    B::AddLabel(c, "Title", "Progress is not being saved", 54, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4, {820, 80},
                {-50, 60});
    self->detail_ = B::AddLabel(c, "Detail", "", 34, {1, 0.9f, 0.88f, 1}, TextAnchor::MiddleCenter, 0, {900, 120},
                                {0, -50});
    self->detail_->SetResizeTextForBestFit(true);
    Button* close = B::AddButton(c, "Close", "X", B::kGrey, {90, 90}, {-30, -30}, {1, 1}, 46);
    Ref<SaveNotice> ref = self;
    close->onClick += [ref] {
        if (ref) ref->Dismiss();
    };
    // Only the card is hidden. The component sits on the canvas object, which stays active, so
    // Update keeps running and can bring the card back.
    self->card_->SetActive(false);
    return self;
}

bool SaveNotice::isShowing() const { return card_ && card_->activeSelf(); }

void SaveNotice::Dismiss() {
    // Remembers the reason by its text, so the same problem stays hidden while a different one
    // shows the card again.
    dismissed_ = shown_;
    if (card_) card_->SetActive(false);
}

void SaveNotice::Update() {
    const std::string& problem = Prefs::problem();
    const bool want = !problem.empty() && problem != dismissed_;
    // Once the problem is gone the dismissal is forgotten, and the same reason will show again if
    // it returns.
    if (problem.empty()) dismissed_.clear();
    // Compared before shown_ is updated below, so the label is rewritten only when the reason
    // differs from the one last shown.
    if (want && problem != shown_ && detail_)
        detail_->SetText("The game goes on, but " + problem + ".\nIt is tried again as you play and at the next start.");
    shown_ = want ? problem : std::string();
    if (card_ && card_->activeSelf() != want) card_->SetActive(want);
}
