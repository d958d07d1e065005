#include "content/game/SidePanelPrefabs.h"

#include "content/game/SettingsScene.h"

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

using namespace engine;
using B = UiBuilder;
using Nimbrel::Application::Screens::Loading;

namespace content {

namespace {

constexpr int kRateOrder = 35;     // over the menu and its screens, under the result panels
constexpr int kSettingsOrder = 26; // over the menu's screens, under the tutorial overlay
constexpr int kLoadingOrder = 19000; // over everything but the fade and the advertisements
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.55f};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kGold{1.0f, 0.80f, 0.25f, 1};

/// A full-screen canvas of its own under `root`, drawn at `order`.
RectTransform* Layer(RectTransform* root, const char* name, int order) {
    Canvas* canvas = Canvas::Create(name, order);
    RectTransform* rect = canvas->rectTransform();
    rect->transform()->SetParent(root->transform(), false);
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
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

} // namespace

void RegisterSidePanelPrefabs() { Prefab::Register(Loading::kPrefabPath, [] { return BuildLoading(); }); }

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
    later->onClick.AddListener([go] {
        if (go) go->SetActive(false);
    });
    layer->gameObject()->SetActive(false);
    return layer->gameObject();
}

void BuildMenuSettings(MenuController* menu, RectTransform* root, RectTransform* top) {
    RectTransform* layer = Layer(root, "Settings", kSettingsOrder);
    const Vec2 panelSize{900, 1000};
    B::AddShadow(layer, panelSize, {0, 0}, 48, 18);
    RectTransform* panel = B::AddRounded(layer, "Panel", B::kPanel, panelSize, 48)->rectTransform();
    Image* ribbon = B::AddRounded(panel, "Ribbon", B::kBlue, {620, 132}, 40, {0, 52}, {0.5f, 1});
    B::AddLabel(ribbon->rectTransform(), "Title", "SETTINGS", 78, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 5);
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
    open->onClick.AddListener([go, m] {
        if (go && m && !m->isHiding()) go->SetActive(true);
    });
}

} // namespace content
