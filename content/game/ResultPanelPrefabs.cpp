/*
 * Builds the win panel, the lose panel and the level strip as trees of UI objects and registers
 * one builder for each under the path its class declares. Both panels start with BuildFrame, which
 * makes the parts they share and fills the ResultPanel fields for them, then add their own buttons
 * to the card it returns. The objects are linked to the components through fields; no click
 * listener is added here. The panels come out inactive, while the strip comes out active, after
 * InitUI has run.
 */
#include "content/game/ResultPanelPrefabs.h"

#include "ui/BonusButton.h"
#include "ui/LevelStepUI.h"
#include "ui/LosePanel.h"
#include "ui/ProgressLevel.h"
#include "ui/WinPanel.h"
#include "foundation/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <glm/trigonometric.hpp>

#include <cmath>

using namespace engine;

namespace content {

namespace {

// Reference layout 1080 x 1920, portrait; the card sits a little above the centre.
constexpr Vec2 kCard{900, 1180};
constexpr float kRadius = 48;
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.65f};
constexpr Color kTitle{1.0f, 0.86f, 0.25f, 1};
constexpr Color kLose{0.93f, 0.32f, 0.28f, 1};
constexpr Color kBarBack{0.20f, 0.20f, 0.30f, 1};
constexpr Color kCoinGold{1.0f, 0.82f, 0.2f, 1};
constexpr Vec2 kBarSize{620, 56};
constexpr int kSortingOrder = 40; // over the HUD, under the ad overlay

/// The full-screen dim, the rounded card with its heading and level label and the outfit bar;
/// returns the card.
RectTransform* BuildFrame(ResultPanel* panel, RectTransform* root, const char* heading, Color headingColor) {
    // Oversized so it covers any aspect; it also swallows touches meant for the arena.
    UiBuilder::AddImage(root, "Dim", UiSprites::White(), kDim, {4000, 4000});
    // Siblings draw in the order they are added, so the dim, the shadow and the card have to be
    // made in this order.
    UiBuilder::AddShadow(root, kCard, {0, 60}, kRadius);
    Image* cardImage = UiBuilder::AddRounded(root, "Card", UiBuilder::kPanel, kCard, kRadius, {0, 60});
    RectTransform* card = cardImage->rectTransform();
    panel->card = card->transform();
    UiBuilder::AddLabel(card, "Heading", heading, 110, headingColor, TextAnchor::MiddleCenter, 8, {820, 150},
                        {0, 470});
    panel->level = UiBuilder::AddLabel(card, "Level", "Level 1", 64, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5,
                                       {700, 90}, {0, 350});
    panel->coinText = UiBuilder::AddLabel(card, "Coin", "<sprite=0> 0", 96, kCoinGold, TextAnchor::MiddleCenter, 6,
                                          {700, 130}, {0, 200});

    // Outfit progress: a rounded trough, a green fill from the left and the percent over it.
    UiBuilder::AddLabel(card, "Outfit Title", "New outfit", 44, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4,
                        {620, 60}, {0, 75});
    UiBuilder::AddRounded(card, "Outfit Bar", kBarBack, kBarSize, kBarSize.y / 2, {0, 10});
    // 12 units smaller each way, 608 by 44, so a 6-unit rim of the trough stays visible round the
    // fill; its radius drops to 22 to keep the ends round.
    Image* fill = UiBuilder::AddRounded(card, "Outfit Fill", UiBuilder::kGreen, {kBarSize.x - 12, kBarSize.y - 12},
                                        (kBarSize.y - 12) / 2, {0, 10});
    // Filled reveals the sprite from the left instead of resizing it, so a low percent does not
    // squash the rounded shape.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::Left);
    fill->SetFillAmount(0.0f);
    panel->outfitProgressImage = fill;
    Text* percent = UiBuilder::AddLabel(card, "Outfit Text", "0%", 40, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 4,
                                        kBarSize, {0, 10});
    // The panel is given this wrapper with its {0} slot for the number, not the engine label
    // beside it.
    auto* number = percent->gameObject()->AddComponent<Nimbrel::Text>();
    number->SetText("{0}%");
    panel->outfitProgressText = number;
    return card;
}

GameObject* BuildWinPanel() {
    Canvas* canvas = Canvas::Create("Win Panel", kSortingOrder);
    auto* panel = canvas->gameObject()->AddComponent<WinPanel>();
    RectTransform* card = BuildFrame(panel, canvas->rectTransform(), "VICTORY!", kTitle);

    // The multiplier dial: the needle rests pointing left and swings clockwise over the top; each
    // mark sits at the middle of its angle band (BonusButton::kEdge*).
    constexpr float kReach = 170;
    // One object holds dial and video button, so hiding the bonus hides both.
    RectTransform* bonusRoot = UiBuilder::AddRect(card, "Bonus", {620, 340}, {0, -290});
    auto* bonus = bonusRoot->gameObject()->AddComponent<BonusButton>();
    RectTransform* dial = UiBuilder::AddRect(bonusRoot, "Dial", {10, 10}, {0, 60});
    const char* marks[] = {"x2", "x3", "x4", "x5"};
    const Color tints[] = {UiBuilder::kBlue, UiBuilder::kGreen, UiBuilder::kOrange, UiBuilder::kPurple};
    // These follow the BonusButton::kEdge* bands, so a change to the edges needs new values here,
    // or the marks drift off their bands.
    const float middles[] = {27.6f, 81.2f, 128.1f, 164.5f}; // degrees clockwise from left
    for (int i = 0; i < 4; ++i) {
        const float r = glm::radians(middles[i]);
        // The minus on the cosine puts 0 degrees at the left, 90 at the top and 180 at the right.
        // For x2, 27.6 degrees gives about (-151, 79); for x5, 164.5 degrees gives about (164,
        // 45).
        const Vec2 at{-std::cos(r) * kReach, std::sin(r) * kReach};
        Image* sector = UiBuilder::AddRounded(dial, marks[i], tints[i], {112, 70}, 20, at);
        sector->SetRaycastTarget(false);
        UiBuilder::AddLabel(sector->rectTransform(), "Mark", marks[i], 42, {1, 1, 1, 1})->SetRaycastTarget(false);
    }
    RectTransform* pivot = UiBuilder::AddRect(dial, "Needle Pivot", {10, 10});
    // A negative z angle turns clockwise, so the needle starts one degree past straight left, on
    // the side it swings to.
    pivot->transform()->SetLocalEulerAngles(Vec3(0, 0, -1));
    // 130 long and centred at x = -65, the needle has its right end on the pivot; turning the
    // pivot then swings the tip round the hub.
    Image* needle = UiBuilder::AddImage(pivot, "Needle", UiSprites::White(), UiBuilder::kOutline, {130, 14}, {-65, 0});
    needle->SetRaycastTarget(false);
    UiBuilder::AddImage(dial, "Hub", UiSprites::Get("circle"), UiBuilder::kOutline, {40, 40})->SetRaycastTarget(false);
    bonus->control = pivot;
    Button* video = UiBuilder::AddButton(bonusRoot, "Video Button", "", UiBuilder::kGreen, {520, 130}, {0, -70});
    video->SetShortcut(Input::Action::Submit);
    UiBuilder::AddImage(video->rectTransform(), "Play", UiSprites::Get("play"), {1, 1, 1, 1}, {56, 56}, {-190, 0})
        ->SetRaycastTarget(false);
    bonus->coinText = UiBuilder::AddLabel(video->rectTransform(), "Coin", "<sprite=0> 0", 56, {1, 1, 1, 1},
                                          TextAnchor::MiddleCenter, 4, {380, 110}, {40, 0});
    bonus->button = video;
    panel->button = bonus;
    // At y = -665 the notice lies below the card, whose lower edge is at -590, so it overlaps none
    // of the buttons.
    panel->bonusNotice = UiBuilder::AddLabel(card, "Bonus Notice", WinPanel::kBonusNoticeText, 40, {1, 0.85f, 0.6f, 1},
                                             TextAnchor::MiddleCenter, 3, {760, 100}, {0, -665});
    panel->bonusNotice->gameObject()->SetActive(false);

    panel->noThanks = UiBuilder::AddButton(card, "No Thanks", "No, thanks", UiBuilder::kGrey, {360, 100}, {0, -510},
                                           {0.5f, 0.5f}, 44);
    // NEXT lies across the bonus area (y -155 to -305 inside -120 to -460) and shares Submit with
    // the video button, so the panel has to show one or the other; nothing here hides either.
    panel->nextButton = UiBuilder::AddButton(card, "Next", "NEXT", UiBuilder::kGreen, {520, 150}, {0, -230});
    // Keyboard and gamepad: Submit takes the main choice, Cancel the small one.
    panel->noThanks->SetShortcut(Input::Action::Cancel);
    panel->nextButton->SetShortcut(Input::Action::Submit);
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

GameObject* BuildLosePanel() {
    Canvas* canvas = Canvas::Create("Lose Panel", kSortingOrder);
    auto* panel = canvas->gameObject()->AddComponent<LosePanel>();
    RectTransform* card = BuildFrame(panel, canvas->rectTransform(), "DEFEATED", kLose);
    panel->retry = UiBuilder::AddButton(card, "Retry", "RETRY", UiBuilder::kGreen, {520, 150}, {0, -200});
    panel->skip = UiBuilder::AddButton(card, "Skip", "Skip level", UiBuilder::kGrey, {360, 100}, {0, -420},
                                       {0.5f, 0.5f}, 44);
    // Submit goes to retrying and Cancel to skipping, so the two shortcuts do not compete on this
    // panel.
    panel->retry->SetShortcut(Input::Action::Submit);
    panel->skip->SetShortcut(Input::Action::Cancel);
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

/// "World N" over five discs joined by a track; each disc carries its icon and tick.
GameObject* BuildProgressLevel() {
    constexpr Color kCurrentRing{1.0f, 0.82f, 0.2f, 1.0f};
    constexpr float kPitch = 150;
    constexpr float kDisc = 96;
    // Created without a parent; the cast gives the null a definite type, so the Transform* form of
    // Create is chosen.
    RectTransform* root = RectTransform::Create("Progress Level", static_cast<Transform*>(nullptr));
    root->SetSizeDelta({5 * kPitch, 220});
    auto* strip = root->gameObject()->AddComponent<ProgressLevel>();
    strip->world = UiBuilder::AddLabel(root, "World", "World 1", 52, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5,
                                       {600, 70}, {0, 70});
    // Four pitches, 600 units, reach from the centre of the first disc to that of the last; the
    // five-pitch root leaves 75 units beyond each.
    UiBuilder::AddRounded(root, "Track", UiBuilder::kOutline, {4 * kPitch, 18}, 9, {0, -30})->SetRaycastTarget(false);
    for (int i = 0; i < ProgressLevel::kSteps; ++i) {
        // Centres five steps on 0: index 0 gives -300, 2 gives 0, 4 gives 300. The 2, like the 4
        // and 5 above, holds for five steps, so another kSteps needs all three changed.
        const float x = (static_cast<float>(i) - 2.0f) * kPitch;
        // A filled backing so the track does not run through an open ring.
        UiBuilder::AddImage(root, "Step Back", UiSprites::Get("circle"), {0.1f, 0.12f, 0.2f, 1.0f}, {kDisc, kDisc},
                            {x, -30})
            ->SetRaycastTarget(false);
        // The level about to be played wears a gold ring a little wider than its disc.
        Image* ring = UiBuilder::AddImage(root, "Current", UiSprites::Get("ring"), kCurrentRing,
                                          {kDisc * 1.35f, kDisc * 1.35f}, {x, -30});
        ring->SetRaycastTarget(false);
        ring->gameObject()->SetActive(false);
        Image* disc = UiBuilder::AddImage(root, "Step", UiSprites::Get("ring"), UiBuilder::kPanel, {kDisc, kDisc},
                                          {x, -30});
        disc->SetRaycastTarget(false);
        auto* step = disc->gameObject()->AddComponent<LevelStepUI>();
        step->mainImage = disc;
        step->current = ring->gameObject();
        step->doneColor = UiBuilder::kGreen;
        step->main = UiSprites::Get("circle");
        step->boss = UiSprites::Get("star");
        step->pet = UiSprites::Get("circle");
        step->chest = UiSprites::Get("coin");
        // The boss picture is just the initial sprite: the icon starts hidden, and the step
        // component holds it together with the boss, pet and chest sprites.
        Image* icon = UiBuilder::AddImage(disc->rectTransform(), "Icon", step->boss, UiBuilder::kOrange,
                                          {kDisc * 0.6f, kDisc * 0.6f});
        icon->SetRaycastTarget(false);
        icon->gameObject()->SetActive(false);
        step->image = icon;
        Image* tick = UiBuilder::AddImage(disc->rectTransform(), "Check", UiSprites::Get("check"), UiBuilder::kGreen,
                                          {kDisc * 0.6f, kDisc * 0.6f});
        tick->SetRaycastTarget(false);
        tick->gameObject()->SetActive(false);
        step->check = tick->gameObject();
    }
    // Runs once all discs exist, since the loop does not hand the steps to the strip itself.
    strip->InitUI();
    return root->gameObject();
}

} // namespace

void RegisterResultPanelPrefabs() {
    Prefab::Register(ProgressLevel::kPrefabPath, [] { return BuildProgressLevel(); });
    Prefab::Register(WinPanel::kPrefabPath, [] { return BuildWinPanel(); });
    Prefab::Register(LosePanel::kPrefabPath, [] { return BuildLosePanel(); });
}

} // namespace content
