#include "content/game/TutorialPrefabs.h"

#include "ui/MenuController.h"
#include "ui/NotificationPanel.h"
#include "ui/TutorialsButton.h"
#include "ui/progression/StatsButton.h"
#include "ui/progression/UpgradeStatsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

constexpr int kOverlayOrder = 30;
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.5f};
constexpr Color kCard{1.0f, 0.97f, 0.92f, 0.96f};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};

GameObject* BuildOverlay() {
    Canvas* canvas = Canvas::Create("TutorialsClick", kOverlayOrder);
    RectTransform* root = canvas->rectTransform();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->SetSprite(UiSprites::White());
    dim->SetColor(kDim); // takes every touch but the framed one
    auto* overlay = root->gameObject()->AddComponent<TutorialsButton>();
    overlay->canvas = canvas;

    Image* frame = B::AddRounded(root, "Highlight", {1, 1, 1, 0.25f}, {200, 200}, 30);
    overlay->rectTransform = frame->rectTransform();
    overlay->image = frame;
    auto* press = frame->gameObject()->AddComponent<Button>();
    press->SetShortcut(Input::Action::Submit);
    overlay->button = press;

    // The hand is placed on the control; its picture sits below right, so the label stays readable.
    RectTransform* hand = B::AddRect(root, "Hand", {150, 150});
    Image* ring = B::AddImage(hand, "Ring", UiSprites::Get("ring"), {1, 1, 1, 1}, {130, 130}, {75, -75});
    ring->SetRaycastTarget(false);
    B::AddImage(ring->rectTransform(), "Finger", UiSprites::Get("circle"), {1, 1, 1, 1}, {70, 70})->SetRaycastTarget(false);
    DOScale(ring->transform(), 1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true)
        .SetLink(ring->gameObject());
    overlay->hand = hand;

    // The speech panel: centred across, at the height of the control; its own close ends the tutorial.
    RectTransform* speech = B::AddRect(root, "Speech", {940, 220}, {0, 0});
    B::AddShadow(speech, {940, 220}, {0, 260}, 40);
    Image* card = B::AddRounded(speech, "Card", kCard, {940, 220}, 40, {0, 260});
    auto* panel = speech->gameObject()->AddComponent<NotificationPanel>();
    panel->text = B::AddLabel(card->rectTransform(), "Text", "", 46, kInk, TextAnchor::MiddleCenter, 0, {760, 190}, {-60, 0});
    panel->text->SetRaycastTarget(false);
    Button* close = B::AddButton(card->rectTransform(), "Close", "X", B::kOrange, {110, 110}, {385, 0}, {0.5f, 0.5f}, 56);
    close->SetShortcut(Input::Action::Cancel);
    panel->close = close;
    speech->gameObject()->SetActive(false);
    overlay->notificationPanel = panel;
    return canvas->gameObject();
}

MenuController::Tutorials Step(Button* button, float delay, const char* text) {
    MenuController::Tutorials t;
    t.button = button;
    t.delay = delay;
    t.text = text;
    return t;
}

} // namespace

void RegisterTutorialPrefabs() { Prefab::Register(TutorialsButton::kPrefabPath, [] { return BuildOverlay(); }); }

void AuthorMenuTutorials(MenuController* menu) {
    // Stats, at the fourth menu (three levels passed): open the screen, buy a level, go back.
    Button* open = menu->buttonLevelup.get();
    Button* health = nullptr;
    Button* back = nullptr;
    if (menu->levelUpPopup) {
        if (auto* upgrades = menu->levelUpPopup->GetComponent<UpgradeStatsUI>())
            for (const Ref<StatsButton>& b : upgrades->buttons)
                if (b && b->type == StatsType::Health) health = b->button.get();
        if (Transform* t = menu->levelUpPopup->transform()->Find("Close")) back = t->gameObject()->GetComponent<Button>();
    }
    if (open && health && back)
        menu->tutorialsPowerup = {Step(open, 0.4f, "Your coins make you stronger. Press STATS!"),
                                  Step(health, 0.6f, "Press Health to level it up. More health, longer fights!"),
                                  Step(back, 0.2f, "Press BACK and try your new strength!")};
}

} // namespace content
