/*
 * Builds the loading overlay, the special offer, the rating panel and the settings popup. The
 * first two are registered as builders under prefab paths, while the other two are built at once
 * under a root the caller passes in. Each sits on a canvas of its own whose sort order decides
 * what it covers, and all but the loading overlay are left inactive until something shows them.
 * Button listeners reach their panel or object through a captured Ref that they test before use,
 * since a press may come after the target is gone.
 */
#include "content/game/SidePanelPrefabs.h"

#include "content/game/SettingsScene.h"

#include "island/SpecialOfferPanel.h"
#include "foundation/UIAnimation.h"
#include "ui/Loading.h"
#include "ui/MenuController.h"
#include "ui/RatingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <fmt/format.h>

#include <string>

using namespace engine;
using B = UiBuilder;
using Nimbrel::Application::Screens::Loading;


namespace content {

namespace {

constexpr int kRateOrder = 35;     // over the menu and its screens, under the result panels
constexpr int kSettingsOrder = 26; // over the menu's screens, under the tutorial overlay
constexpr int kLoadingOrder = 19000; // over everything but the fade and the advertisements
constexpr int kOfferOrder = 38;      // over the menu's screens and the rating, under the coin counter
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.55f};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};
constexpr Color kFood{0.36f, 0.74f, 0.27f, 1};

/// A full-screen canvas of its own under `root`, drawn at `order`.
RectTransform* Layer(RectTransform* root, const char* name, int order) {
    Canvas* canvas = Canvas::Create(name, order);
    RectTransform* rect = canvas->rectTransform();
    // Parented without keeping the world pose, then stretched and reset to unit scale and zero
    // position, so the layer fills `root` whatever scale or offset the new canvas had before.
    rect->transform()->SetParent(root->transform(), false);
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
    // The canvas is nested, so the override makes `order` count instead of the parent canvas's
    // order.
    canvas->SetOverrideSorting(true);
    Image* dim = rect->gameObject()->AddComponent<Image>();
    dim->SetSprite(UiSprites::White());
    dim->SetColor(kDim);
    return rect;
}

GameObject* BuildLoading() {
    Canvas* canvas = Canvas::Create("Loading", kLoadingOrder);
    RectTransform* root = canvas->rectTransform();
    Image* sky = root->gameObject()->AddComponent<Image>();
    sky->SetSprite(UiSprites::White());
    sky->SetColor({0.50f, 0.76f, 0.97f, 1}); // takes every touch while loading
    B::AddLabel(root, "Title", "NIMBREL", 160, {1.0f, 0.86f, 0.25f, 1}, TextAnchor::MiddleCenter, 10, {1000, 220},
                {0, 300})
        ->SetRaycastTarget(false);
    Text* text = B::AddLabel(root, "Text", "LOADING .", 72, {1, 1, 1, 1}, TextAnchor::MiddleLeft, 6, {520, 110}, {0, -200});
    text->SetRaycastTarget(false);
    auto* loading = root->gameObject()->AddComponent<Loading>();
    loading->loadingText = text;
    return canvas->gameObject();
}

/// 2500 as "2,500".
std::string Grouped(int n) {
    // Works from the right, so commas already put in don't shift the positions still to come:
    // 1234567 becomes "1234,567" at 4, then "1,234,567" at 1, and the loop ends at -2. Three
    // digits or fewer start at 0 or below and stay as they are. The one caller passes positive
    // amounts.
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

/// One gift row: its icons, what it pays and the video button.
Button* AddOfferRow(RectTransform* card, const char* name, float y, const SpecialOfferPanel::Reward& reward,
                    const char* note) {
    RectTransform* row = B::AddRect(card, name, {840, 250}, {0, y});
    B::AddRounded(row, "Back", {1.0f, 1.0f, 1.0f, 1}, {840, 250}, 36)->SetRaycastTarget(false);
    // Icons on the left (-400 .. -180), the words between them and the button (-175 .. 165).
    const bool both = reward.coins > 0 && reward.food > 0;
    const float icon = both ? 110.0f : 130.0f;
    // With both gifts the coin spans -400 to -290 and the food pile -315 to -185, so the coin is
    // raised by 18 and the pile lowered by 30 to stagger them. A single gift is centred at -300
    // instead.
    if (reward.coins > 0)
        B::AddImage(row, "Coin", UiSprites::Get("coin"), {1, 1, 1, 1}, {icon, icon}, {both ? -345.0f : -300.0f, both ? 18.0f : 0.0f})
            ->SetRaycastTarget(false);
    if (reward.food > 0) {
        // A pile of food pieces, as they lie on the island.
        RectTransform* pile = B::AddRect(row, "Food", {130, 130}, {both ? -250.0f : -300.0f, both ? -30.0f : 0.0f});
        B::AddRounded(pile, "Piece", kFood, {96, 52}, 18, {-18, -28})->SetRaycastTarget(false);
        B::AddRounded(pile, "Piece", B::Darker(kFood, 0.85f), {96, 52}, 18, {22, -8})->SetRaycastTarget(false);
        B::AddRounded(pile, "Piece", {0.55f, 0.88f, 0.40f, 1}, {90, 50}, 18, {-4, 22})->SetRaycastTarget(false);
    }
    // 2500 coins with 3 food gives "2,500 COINS + 3 FOOD"; either one alone leaves out the plus,
    // and a reward with neither leaves the text empty.
    std::string what;
    if (reward.coins > 0) what = Grouped(reward.coins) + " COINS";
    if (reward.food > 0) what += (what.empty() ? "" : " + ") + fmt::format("{} FOOD", reward.food);
    // The right edge stays at 165, short of the button, which starts at 175. Width 340 gives a
    // centre of -5 and a left edge of -175; width 380 gives -25 and -215, using room the second
    // icon would need.
    const float textWidth = both ? 340.0f : 380.0f;
    const float textX = 165.0f - textWidth * 0.5f;
    B::AddLabel(row, "Amount", what, both ? 44 : 54, kInk, TextAnchor::MiddleLeft, 0, {textWidth, 110}, {textX, 30})
        ->SetRaycastTarget(false);
    B::AddLabel(row, "Note", note, 34, {0.45f, 0.47f, 0.56f, 1}, TextAnchor::MiddleLeft, 0, {textWidth, 60},
                {textX, -62})
        ->SetRaycastTarget(false);
    return B::AddButton(row, "Watch", "WATCH \u25B6", B::kPurple, {230, 130}, {290, 0}, {0.5f, 0.5f}, 44);
}

GameObject* BuildSpecialOffer() {
    Canvas* canvas = Canvas::Create("Special Offer", kOfferOrder);
    RectTransform* layer = canvas->rectTransform();
    Image* dim = layer->gameObject()->AddComponent<Image>();
    dim->SetSprite(UiSprites::White());
    dim->SetColor(kDim); // takes every touch under the card
    auto* panel = layer->gameObject()->AddComponent<SpecialOfferPanel>();

    // The first child scales in.
    const Vec2 cardSize{940, 1300};
    // The card hangs under this one child, so it scales as a whole, while the dim sits on the
    // layer itself and keeps its size. Anything added to the layer earlier would take the first
    // place.
    RectTransform* pop = B::AddRect(layer, "Pop", cardSize, {0, -40});
    auto* anim = layer->gameObject()->AddComponent<UIAnimation>();
    anim->isChild = true;
    anim->duration = 0.35f;
    panel->uiAnimation = anim;
    B::AddShadow(pop, cardSize, {0, 0}, 48, 18);
    RectTransform* c = B::AddRounded(pop, "Card", B::kPanel, cardSize, 48)->rectTransform();
    Image* ribbon = B::AddRounded(c, "Ribbon", B::kOrange, {700, 140}, 44, {0, 56}, {0.5f, 1});
    B::AddLabel(ribbon->rectTransform(), "Title", "SPECIAL OFFER", 74, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5,
                {660, 120});
    B::AddLabel(c, "Text", "A gift for watching one short video!", 44, kInk, TextAnchor::MiddleCenter, 0, {860, 80},
                {0, 470});

    // Behind the chosen row: a gold frame for the keys and the pad.
    Image* frame = B::AddRounded(c, "Selection", kGold, {872, 282}, 50, {0, 280});
    frame->SetRaycastTarget(false);
    // The frame is made before the rows, so they are drawn over it. It is 16 units larger than an
    // 840 by 250 row on each side, which leaves a gold border, and it starts at the first row's y,
    // 280.
    panel->selection = frame->rectTransform();
    const char* notes[] = {"Fills your wallet", "Feeds the island", "Watch again and again"};
    // Indexed by offer, like `notes` and the names in the loop, so a new offer needs an entry in
    // each. Rows are 280 apart and 250 tall, which leaves 30 between them.
    const float rows[] = {280, 0, -280};
    using Offer = SpecialOfferPanel::Offer;
    Ref<SpecialOfferPanel> p = panel;
    for (int i = 0; i < SpecialOfferPanel::kOfferCount; ++i) {
        const char* name = i == 0 ? "Coins" : i == 1 ? "Food" : "Coins and Food";
        Button* watch = AddOfferRow(c, name, rows[i], SpecialOfferPanel::RewardOf(static_cast<Offer>(i)), notes[i]);
        watch->onClick.AddListener([p, i] {
            if (p) p->Watch(static_cast<Offer>(i));
        });
        panel->offerButtons[static_cast<size_t>(i)] = watch;
    }
    // The lower card is tightly stacked: the last row ends at -405, this line fills -405 to -459,
    // NO THANKS -468 to -588 and the hint -593 to -643, with the card's edge at -650. Making one
    // taller means moving the others.
    Text* status = B::AddLabel(c, "Status", SpecialOfferPanel::kNoVideoText, 34, {0.85f, 0.25f, 0.20f, 1},
                               TextAnchor::MiddleCenter, 0, {860, 54}, {0, -432});
    status->SetRaycastTarget(false);
    status->gameObject()->SetActive(false);
    panel->statusText = status;
    Button* close = B::AddButton(c, "Close", "NO THANKS", B::kGrey, {440, 120}, {0, -528}, {0.5f, 0.5f}, 50);
    close->SetShortcut(Input::Action::Cancel);
    close->onClick.AddListener([p] {
        if (p) p->Hide();
    });
    panel->closeButton = close;
    // Inside the card: under it the island's bottom bar shows through the dim.
    Text* hint = B::AddLabel(c, "Hint", SpecialOfferPanel::HintFor(Input::Device::Pointer), 34, {0.45f, 0.47f, 0.56f, 1},
                             TextAnchor::MiddleCenter, 0, {860, 50}, {0, -618});
    hint->SetRaycastTarget(false);
    panel->hintText = hint;
    canvas->gameObject()->SetActive(false);
    return canvas->gameObject();
}

} // namespace

void RegisterSidePanelPrefabs() {
    Prefab::Register(Loading::kPrefabPath, [] { return BuildLoading(); });
    Prefab::Register(SpecialOfferPanel::kPrefabPath, [] { return BuildSpecialOffer(); });
}

GameObject* BuildRatePanel(RectTransform* root) {
    RectTransform* layer = Layer(root, "Rate", kRateOrder);
    auto* panel = layer->gameObject()->AddComponent<RatingPanel>();
    const Vec2 card{920, 820};
    B::AddShadow(layer, card, {0, 60}, 44);
    RectTransform* c = B::AddRounded(layer, "Card", B::kPanel, card, 44, {0, 60})->rectTransform();
    B::AddLabel(c, "Title", "Enjoying Nimbrel?", 70, kInk, TextAnchor::MiddleCenter, 0, {860, 110}, {0, 300});
    B::AddLabel(c, "Text", "Five stars help a small game grow!", 44, kInk, TextAnchor::MiddleCenter, 0, {860, 80},
                {0, 200});
    RectTransform* stars = B::AddRect(c, "Stars", {850, 170}, {0, 40});
    panel->starHolder = stars->transform();
    Ref<RatingPanel> p = panel;
    for (int i = 0; i < 5; ++i) {
        Image* slot = B::AddImage(stars, "Star", UiSprites::Get("star"), {0.75f, 0.76f, 0.80f, 1}, {150, 150},
                                  {-340.0f + 170.0f * static_cast<float>(i), 0});
        // The gold star is a child lying over the grey one; with its raycast off, the touch goes
        // to the slot, which carries the Button. Index 0 calls Choose(1) and index 4 Choose(5).
        B::AddImage(slot->rectTransform(), "Filled", UiSprites::Get("star"), kGold, {150, 150})->SetRaycastTarget(false);
        slot->gameObject()->AddComponent<Button>()->onClick.AddListener([p, i] {
            if (p) p->Choose(i + 1);
        });
    }
    Button* rate = B::AddButton(c, "Rate", "RATE", B::kGreen, {460, 150}, {0, -170}, {0.5f, 0.5f}, 70);
    rate->SetShortcut(Input::Action::Submit);
    rate->onClick.AddListener([p] {
        if (p) p->Rate();
    });
    Button* later = B::AddButton(c, "Later", "LATER", B::kGrey, {300, 110}, {0, -320}, {0.5f, 0.5f}, 48);
    later->SetShortcut(Input::Action::Cancel);
    Ref<GameObject> go = layer->gameObject();
    // LATER just hides the layer and tells the panel nothing; RATE goes through the panel.
    later->onClick.AddListener([go] {
        if (go) go->SetActive(false);
    });
    layer->gameObject()->SetActive(false);
    return layer->gameObject();
}

// The popup goes under `root` on its own layer and its opening button under `top`. The listeners
// switch the layer on and off, so its toggles are built once and kept.
void BuildMenuSettings(MenuController* menu, RectTransform* root, RectTransform* top) {
    RectTransform* layer = Layer(root, "Settings", kSettingsOrder);
    const Vec2 panelSize{900, 1000};
    B::AddShadow(layer, panelSize, {0, 0}, 48, 18);
    RectTransform* panel = B::AddRounded(layer, "Panel", B::kPanel, panelSize, 48)->rectTransform();
    Image* ribbon = B::AddRounded(panel, "Ribbon", B::kBlue, {620, 132}, 40, {0, 52}, {0.5f, 1});
    B::AddLabel(ribbon->rectTransform(), "Title", "SETTINGS", 78, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5);
    // Same numbers as BuildSettingsScene uses on a panel of the same size; change both together to
    // keep the two looking alike.
    AddSettingToggles(panel, 290, 170, -140, 250, 56, 130);
    B::AddLabel(panel, "Note", "Your choices are kept for next time.", 38, {0.45f, 0.47f, 0.56f, 1},
                TextAnchor::MiddleCenter, 0, {800, 80}, {0, -400});
    Ref<GameObject> go = layer->gameObject();
    Button* close = B::AddButton(layer, "Close", "BACK", B::kGreen, {460, 150}, {0, -650});
    close->SetShortcut(Input::Action::Cancel);
    close->onClick.AddListener([go] {
        if (go) go->SetActive(false);
    });
    layer->gameObject()->SetActive(false);
    // A gear-less gear: the word fits the button and reads the same on every input.
    Button* open = B::AddButton(top, "Settings", "SETTINGS", B::kGrey, {300, 110}, {-360, 200}, {0.5f, 0.5f}, 44);
    Ref<MenuController> m = menu;
    // While the menu is hiding, the press does nothing, so the popup can't open over a menu that
    // is on its way out.
    open->onClick.AddListener([go, m] {
        if (go && m && !m->isHiding()) go->SetActive(true);
    });
}

} // namespace content
