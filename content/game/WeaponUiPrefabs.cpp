/*
 * Builds the weapon carousel, the treasure offer and the booster wheel under the HUD. Each builder
 * lays out its widgets and then hands them to a script component through that component's public
 * fields; the behaviour itself lives in those scripts. The carousel sits directly in the HUD,
 * while the other two get canvases of their own with fixed sorting orders. Card templates and the
 * two full-screen views start inactive, so nothing but the carousel's strip shows at first.
 */
#include "content/game/WeaponUiPrefabs.h"

#include "ui/BoosterItemUI.h"
#include "ui/BoosterList.h"
#include "ui/TreasureItem.h"
#include "ui/TreasurePopup.h"
#include "ui/WeaponSelectPopup.h"
#include "ui/WeaponUISelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

constexpr int kWheelOrder = 30;
// Higher than the wheel's order, so the treasure offer is drawn over the wheel if both are open.
constexpr int kTreasureOrder = 35;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTitle{1.0f, 0.86f, 0.25f, 1};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.6f};
constexpr Color kBarBack{0.12f, 0.12f, 0.22f, 0.8f};
constexpr Color kBarFill{1.0f, 0.75f, 0.2f, 1};
constexpr float kRadius = 36;

// Adds a new node on each call, so call it once per widget and keep the result. The scripts' image
// and fill fields take this node, not the Image.
Nimbrel::Node* NodeOn(Component* c) { return c->gameObject()->AddComponent<Nimbrel::Node>(); }

/// A canvas of its own under the HUD, drawn by `order`.
RectTransform* Layer(RectTransform* root, const char* name, int order) {
    Canvas* canvas = Canvas::Create(name, order);
    RectTransform* rect = canvas->rectTransform();
    // Parented without keeping the world placement; the stretch and the resets of scale and
    // position that follow make the layer fill the HUD exactly.
    rect->transform()->SetParent(root->transform(), false);
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
    // A nested canvas otherwise draws in its parent's order, and the `order` given above would
    // have no effect.
    canvas->SetOverrideSorting(true);
    return rect;
}

// ---- the carousel ----

constexpr Vec2 kPanel{280, 250};

// Makes the template that the carousel's script receives as its panel prefab. It is a child of the
// strip, not of the scrolling content, and stays inactive so that it never shows as a panel
// itself.
GameObject* CarouselPanel(RectTransform* parent) {
    RectTransform* panel = B::AddRect(parent, "Weapon Panel", kPanel);
    B::AddShadow(panel, {240, 230}, {0, 0}, kRadius);
    // The decorative images here ignore raycasts, so presses and drags pass through to the scroll
    // view.
    B::AddRounded(panel, "Card", B::kPanel, {240, 230}, kRadius)->SetRaycastTarget(false);
    Image* icon = B::AddImage(panel, "Icon", UiSprites::Get("circle"), kWhite, {160, 160}, {0, 20});
    icon->SetRaycastTarget(false);
    auto* ui = panel->gameObject()->AddComponent<WeaponUISelect>();
    ui->weaponImage = NodeOn(icon);
    // Must match the key under which the fist icon is requested in RenderWeaponIcons.
    ui->noneImage = "weapon:None";
    Image* back = B::AddRounded(panel, "Bar", kBarBack, {190, 26}, 13, {0, -85});
    back->SetRaycastTarget(false);
    // 180 by 16 inside a 190 by 26 back leaves an even border of 5 on every side.
    Image* fill = B::AddImage(back->rectTransform(), "Fill", UiSprites::White(), kBarFill, {180, 16});
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    // Starts full; the fill type and method have to be set for the amount to cut the image from
    // one side.
    fill->SetFillAmount(1.0f);
    fill->SetRaycastTarget(false);
    ui->percent = NodeOn(fill);
    // The fill is a child of the back, so switching this one object hides the whole bar.
    ui->bar = back->gameObject();
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

void BuildCarousel(RectTransform* root) {
    RectTransform* strip = B::AddRect(root, "Weapon Carousel", {600, 280}, {0, -420}, {0.5f, 1});
    // One group on the strip lets the script treat the panels and the button as a whole.
    auto* group = strip->gameObject()->AddComponent<CanvasGroup>();
    // As wide as one panel, so a single weapon shows at a time. It covers x from -200 to 80, and
    // the button to its right starts at 110.
    ScrollRect* view = B::AddScrollView(strip, "Weapons", {kPanel.x, kPanel.y}, {-60, 0});
    auto* snap = view->gameObject()->AddComponent<ScrollSnap>();
    // Has to equal the template's width, or snapping would stop between panels; both come from
    // `kPanel`.
    snap->SetPanelWidth(kPanel.x);
    Button* next = B::AddButton(strip, "Next Weapon", ">", B::kOrange, {120, 120}, {170, 0}, {0.5f, 0.5f}, 70);
    auto* popup = strip->gameObject()->AddComponent<WeaponSelectPopup>();
    popup->scrollSnap = snap;
    popup->canvasWeapons = group;
    popup->panelPrefab = CarouselPanel(strip);
    popup->buttonNext = next;
}

// ---- the treasure offer ----

TreasureItem* TreasureCell(RectTransform* parent, Vec2 pos, bool video) {
    const Vec2 size{300, 600};
    // Created before the card, because siblings draw in creation order and the shadow belongs
    // behind it.
    B::AddShadow(parent, size, pos, kRadius);
    Image* card = B::AddRounded(parent, video ? "Video Cell" : "Coin Cell", B::kPanel, size, kRadius, pos);
    RectTransform* rt = card->rectTransform();
    auto* item = card->gameObject()->AddComponent<TreasureItem>();
    Image* icon = B::AddImage(rt, "Icon", UiSprites::Get("circle"), kWhite, {210, 210}, {0, 150});
    icon->SetRaycastTarget(false);
    item->weaponImage = NodeOn(icon);
    item->nameText = B::AddLabel(rt, "Name", "Sword", 52, kInk, TextAnchor::MiddleCenter, 0, {280, 70}, {0, 0});
    item->hitQtyText = B::AddLabel(rt, "Hits", "12 hits", 44, kInk, TextAnchor::MiddleCenter, 0, {280, 60}, {-0, -70});
    Button* coin = B::AddButton(rt, "Buy", "<sprite=0> 0", B::kGreen, {250, 120}, {0, -200}, {0.5f, 0.5f}, 48);
    item->buttonUnlockByCoin = coin;
    // The price is the button's own label, so writing to it changes the text on the button.
    item->price = coin->GetComponentInChildren<Text>();
    // Takes the same spot as the coin button; `unlockType` below tells the item which of the two
    // offers this cell stands for.
    Button* ad = B::AddButton(rt, "Watch", "FREE", B::kPurple, {250, 120}, {0, -200}, {0.5f, 0.5f}, 48);
    B::AddImage(ad->GetComponent<RectTransform>(), "Play", UiSprites::Get("play"), kWhite, {50, 50}, {-80, 0})
        ->SetRaycastTarget(false);
    item->buttonUnlockByVideo = ad;
    item->unlockType = video ? TreasureUnlockType::Video : TreasureUnlockType::Coin;
    return item;
}

void BuildTreasure(RectTransform* root) {
    RectTransform* layer = Layer(root, "Treasure", kTreasureOrder);
    // The script sits on the layer, which stays active, while only the dimmed panel below is
    // switched off. It can therefore open the offer itself.
    auto* offer = layer->gameObject()->AddComponent<TreasurePopup>();
    Image* dim = B::AddImage(layer, "Panel", UiSprites::White(), kDim, {0, 0});
    // Covers the whole screen and, unlike the decorative images, is left as a raycast target, so
    // touches do not reach the HUD behind an open offer.
    dim->rectTransform()->Stretch();
    offer->panel = dim->gameObject();
    // The resting height comes from the script's own constant, so the layout and any movement the
    // script gives the card agree on where it ends.
    RectTransform* card = B::AddRect(dim->rectTransform(), "Popup", {1040, 1000}, {0, TreasurePopup::kRestY});
    offer->popup = card;
    B::AddShadow(card, {1040, 1000}, {0, 0}, kRadius);
    B::AddRounded(card, "Back", B::kOutline, {1040, 1000}, kRadius);
    B::AddLabel(card, "Title", "TREASURE!", 96, kTitle, TextAnchor::MiddleCenter, 6, {900, 120}, {0, 410});
    B::AddLabel(card, "Hint", "Pick a weapon: each swing spends one hit", 40, kWhite, TextAnchor::MiddleCenter, 3,
                {960, 60}, {0, 330});
    // Cells land at x = -330, 0 and 330, and being 300 wide they leave gaps of 30. The row is
    // centred only for three cells, so another count needs a new start offset. The last cell is
    // the video one.
    for (int i = 0; i < TreasurePopup::kOffered; ++i)
        offer->treasureItems.emplace_back(TreasureCell(card, {-330.0f + 330.0f * i, -30}, i == TreasurePopup::kOffered - 1));
    Button* close = B::AddButton(card, "No Thanks", "NO THANKS", B::kGrey, {400, 110}, {0, -420}, {0.5f, 0.5f}, 46);
    close->SetShortcut(Input::Action::Cancel);
    offer->closeButton = close;
    dim->gameObject()->SetActive(false);
}

// ---- the booster wheel ----

constexpr float kCardPitch = 330;

// The rect is 330 wide but the visible card only 290, which leaves 40 between neighbours without
// any spacing in the scroll content.
GameObject* BoosterCard(RectTransform* parent) {
    RectTransform* panel = B::AddRect(parent, "Booster Card", {kCardPitch, 420});
    B::AddShadow(panel, {290, 400}, {0, 0}, kRadius);
    B::AddRounded(panel, "Card", B::kPanel, {290, 400}, kRadius)->SetRaycastTarget(false);
    auto* card = panel->gameObject()->AddComponent<BoosterItemUI>();
    Image* icon = B::AddImage(panel, "Icon", UiSprites::Get("star"), kWhite, {190, 190}, {0, 70});
    icon->SetRaycastTarget(false);
    card->boosterImage = NodeOn(icon);
    card->boosterNameText = B::AddLabel(panel, "Name", "Speed", 44, kInk, TextAnchor::MiddleCenter, 0, {270, 60}, {0, -60});
    card->boosterNameText->SetRaycastTarget(false);
    Image* video = B::AddRounded(panel, "Video", B::kPurple, {220, 80}, 40, {0, -140});
    video->SetRaycastTarget(false);
    B::AddImage(video->rectTransform(), "Play", UiSprites::Get("play"), kWhite, {44, 44}, {-60, 0})->SetRaycastTarget(false);
    B::AddLabel(video->rectTransform(), "Label", "AD", 40, kWhite, TextAnchor::MiddleCenter, 3, {100, 60}, {30, 0})
        ->SetRaycastTarget(false);
    // Video and coin are plain images that ignore raycasts, in spite of the field names. They
    // share one spot and show how the booster is paid for, so only one should be visible.
    card->buttonVideo = video->gameObject();
    Image* coin = B::AddRounded(panel, "Coin", B::kOrange, {220, 80}, 40, {0, -140});
    coin->SetRaycastTarget(false);
    card->coinText = B::AddLabel(coin->rectTransform(), "Price", "<sprite=0> 0", 40, kWhite, TextAnchor::MiddleCenter, 3,
                                 {200, 60});
    card->coinText->SetRaycastTarget(false);
    card->buttonCoin = coin->gameObject();
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

void BuildWheel(RectTransform* root) {
    RectTransform* layer = Layer(root, "Booster Wheel", kWheelOrder);
    auto* group = layer->gameObject()->AddComponent<CanvasGroup>();
    Image* dim = B::AddImage(layer, "Dim", UiSprites::White(), kDim, {0, 0});
    dim->rectTransform()->Stretch();
    B::AddLabel(layer, "Title", "BOOSTER!", 110, kTitle, TextAnchor::MiddleCenter, 7, {1000, 140}, {0, 480});
    B::AddLabel(layer, "Hint", "Spin for a booster for this fight", 46, kWhite, TextAnchor::MiddleCenter, 3,
                {1000, 70}, {0, 380});
    // At a pitch of 330 the view shows the centre card, one full neighbour on each side and 45
    // units of the next ones. The frame added below shares its centre and, being created later, is
    // drawn over the cards.
    ScrollRect* view = B::AddScrollView(layer, "Strip", {1080, 440}, {0, 60});
    auto* snap = view->gameObject()->AddComponent<ScrollSnap>();
    // Must match the card template's width, so that a stopped strip rests with a card exactly
    // under the frame.
    snap->SetPanelWidth(kCardPitch);
    // The frame marking the card that wins.
    B::AddImage(layer, "Frame", UiSprites::Get("rounded"), {1.0f, 0.86f, 0.25f, 0.35f}, {320, 440}, {0, 60})
        ->SetRaycastTarget(false);
    auto* list = layer->gameObject()->AddComponent<BoosterList>();
    list->scroll = snap;
    list->canvasGroup = group;
    list->boosterItemTemplate = BoosterCard(layer);
    list->buttonSpin = B::AddButton(layer, "Spin", "SPIN", B::kGreen, {520, 190}, {0, -300}, {0.5f, 0.5f}, 96);
    list->buttonSpin->SetShortcut(Input::Action::Submit);
    // Spin and Stop share place, size and the Submit shortcut, so keep only one of them active at
    // a time.
    list->buttonStop = B::AddButton(layer, "Stop", "STOP", B::kOrange, {520, 190}, {0, -300}, {0.5f, 0.5f}, 96);
    list->buttonStop->SetShortcut(Input::Action::Submit);
    list->buttonLose = B::AddButton(layer, "No Thanks", "NO THANKS", B::kGrey, {400, 110}, {0, -480}, {0.5f, 0.5f}, 46);
    list->buttonLose->SetShortcut(Input::Action::Cancel);
    // Switches off the whole layer, including the BoosterList on it, so the wheel has to be
    // activated from outside; the treasure offer differs here.
    layer->gameObject()->SetActive(false);
}

} // namespace

// Call once per HUD: each call creates a complete new set of widgets. The order of the calls does
// not decide what covers what between the two overlays; their sorting orders do.
void BuildWeaponScreens(RectTransform* hudRoot) {
    BuildCarousel(hudRoot);
    BuildTreasure(hudRoot);
    BuildWheel(hudRoot);
}

} // namespace content
