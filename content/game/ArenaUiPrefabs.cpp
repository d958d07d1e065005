#include "content/game/ArenaUiPrefabs.h"

#include "collection/NotificationPet.h"
#include "collection/RescuePetPanel.h"
#include "progression/CoinHolder.h"
#include "island/BuildNotifi.h"
#include "ui/EnemyLeftLabel.h"
#include "ui/LosePanel.h"
#include "ui/MenuController.h"
#include "ui/ProgressLevel.h"
#include "ui/RepositionableJoystick.h"
#include "ui/TutorialControls.h"
#include "ui/UIManager.h"
#include "ui/WinPanel.h"
#include "content/game/PausePrefabs.h"
#include "ui/progression/NewOutfitPopup.h"
#include "content/game/ProgressionPrefabs.h"
#include "content/game/ResultPanelPrefabs.h"
#include "content/game/WeaponPrefabs.h"
#include "content/game/WeaponUiPrefabs.h"
#include "content/game/SidePanelPrefabs.h"
#include "content/game/TutorialPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <functional>
#include <string>

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

// Reference layout 1080 x 1920, portrait, y up from the centre. The HUD sits under the menu, the
// result panels (sorting order 40) over both, the wallet over them.
constexpr int kHudOrder = 10;
constexpr int kMenuOrder = 20;
constexpr int kCoinOrder = 45; // over the result panels (40), under the fade
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kTitle{1.0f, 0.86f, 0.25f, 1};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kCardTint{1.0f, 0.97f, 0.92f, 0.9f};
constexpr Color kTutorialDim{0.05f, 0.05f, 0.12f, 0.35f};
constexpr float kRadius = 40;

// ---- HUD ----

/// The stick: a full-screen touch zone; the ring jumps to where the finger lands. Hidden while
/// idle so it never hides the arena.
Joystick* BuildJoystick(RectTransform* root) {
    RectTransform* zone = B::AddFill(root, "Joystick");
    zone->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0}); // invisible, takes touches
    auto* stick = zone->gameObject()->AddComponent<::RepositionableJoystick>();
    Image* ring = B::AddImage(zone, "Background", UiSprites::Get("ring"), {1, 1, 1, 0.55f}, {320, 320}, {0, -520});
    ring->SetRaycastTarget(false);
    Image* knob = B::AddImage(ring->rectTransform(), "Handle", UiSprites::Get("circle"), {1, 1, 1, 0.85f}, {140, 140});
    knob->SetRaycastTarget(false);
    stick->SetBackground(ring->rectTransform());
    stick->SetHandle(knob->rectTransform());
    stick->SetKeyboardControl(true);
    stick->SetReturnOnRelease(true);
    return stick;
}

/// A dimmed full-screen catcher with a translucent card and a pulsing touch mark; a tap anywhere
/// runs `onTap`. Inactive until shown. The card sits high, clear of the hero and its health bar at
/// the view's centre; the hand pulses below them. `namesControls` makes the card name the controls
/// of the device in use and close on a move key or the stick.
GameObject* BuildTutorialPanel(RectTransform* root, const char* name, const char* message, std::function<void()> onTap,
                               bool namesControls = false) {
    Image* dim = B::AddImage(root, name, UiSprites::White(), kTutorialDim, {0, 0});
    RectTransform* panel = dim->rectTransform();
    panel->Stretch();
    const Vec2 card{920, 240};
    const Vec2 cardPos{0, 520};
    B::AddShadow(panel, card, cardPos, kRadius);
    Image* face = B::AddRounded(panel, "Card", kCardTint, card, kRadius, cardPos);
    face->SetRaycastTarget(false);
    Text* label = B::AddLabel(face->rectTransform(), "Message", message, 58, kInk, TextAnchor::MiddleCenter, 0,
                              {860, 200});
    label->SetRaycastTarget(false);

    // Runs on unscaled time: the game is frozen while the panel shows.
    Image* hand = B::AddImage(panel, "Hand", UiSprites::Get("ring"), kWhite, {170, 170}, {0, -380});
    hand->SetRaycastTarget(false);
    B::AddImage(hand->rectTransform(), "Finger", UiSprites::Get("circle"), kWhite, {90, 90})->SetRaycastTarget(false);
    DOScale(hand->transform(), 1.25f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true)
        .SetLink(hand->gameObject());

    auto* tap = panel->gameObject()->AddComponent<Button>();
    tap->SetShortcut(Input::Action::Submit);
    tap->onClick.AddListener(std::move(onTap));
    if (namesControls) {
        auto* controls = panel->gameObject()->AddComponent<TutorialControls>();
        controls->message = label;
        controls->hand = hand->gameObject();
        controls->button = tap;
    }
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

/// A result panel template placed under `root`: its own canvas keeps its sorting order and fills
/// the HUD instead of fitting the screen a second time.
template <typename Panel> Panel* PlacePanel(RectTransform* root) {
    const Prefab* prefab = Prefab::Find(Panel::kPrefabPath);
    if (!prefab) {
        Log::Error("HUD: no template \"{}\"", Panel::kPrefabPath);
        return nullptr;
    }
    GameObject* go = Object::Instantiate(prefab, root->transform());
    auto* rect = go->GetComponent<RectTransform>();
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
    if (auto* canvas = go->GetComponent<Canvas>()) canvas->SetOverrideSorting(true);
    go->SetActive(false);
    return go->GetComponent<Panel>();
}

/// The wallet: "<sprite=0> N" whose coin glyph is where flying coins land.
void BuildCoinCounter(RectTransform* parent, Vec2 pos) {
    const Vec2 size{360, 110};
    B::AddShadow(parent, size, pos, size.y / 2);
    Image* pill = B::AddRounded(parent, "Coin", B::kOutline, size, size.y / 2, pos);
    RectTransform* rt = pill->rectTransform();
    // The landing point over the text's coin glyph; CoinHolder finds it by the name "Image" on wake,
    // so it exists before the holder is added.
    RectTransform* icon = B::AddRect(rt, "Image", {80, 80}, {-120, 0});
    Image* flying = B::AddImage(icon, "Flying Coin", UiSprites::Get("coin"), kWhite, {80, 80});
    flying->SetRaycastTarget(false);
    flying->gameObject()->SetActive(false);
    Text* label = B::AddLabel(rt, "Text", "<sprite=0> 0", 60, kTitle, TextAnchor::MiddleLeft, 4, {300, 100}, {10, 0});
    label->SetRaycastTarget(false);
    auto* holder = pill->gameObject()->AddComponent<CoinHolder>();
    holder->text = label;
    holder->coinPrefabs = flying->gameObject();
}

/// The wallet over everything but the fade: shown with the menu and the result panels (where the
/// bonus coins fly to it), hidden during the fight. Placed as in the menu's top panel.
GameObject* BuildCoinCanvas(RectTransform* root) {
    Canvas* coins = Canvas::Create("Coins", kCoinOrder);
    RectTransform* rect = coins->rectTransform();
    rect->transform()->SetParent(root->transform(), false);
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
    coins->SetOverrideSorting(true);
    RectTransform* top = B::AddRect(rect, "Top", {1080, 560}, {0, -30}, {0.5f, 1});
    BuildCoinCounter(top, {300, 200});
    return coins->gameObject();
}

GameObject* BuildHud() {
    Canvas* canvas = Canvas::Create("HUD", kHudOrder);
    RectTransform* root = canvas->rectTransform();
    auto* ui = canvas->gameObject()->AddComponent<UIManager>();

    // The stick first, so the labels and panels above it draw over it and take touches first.
    ui->joystick = BuildJoystick(root);

    RectTransform* top = B::AddRect(root, "Top", {1080, 260}, {0, -40}, {0.5f, 1});
    ui->levelLabel = B::AddLabel(top, "Level", "Level 1", 84, kWhite, TextAnchor::MiddleCenter, 6, {800, 110}, {0, 60});
    ui->levelLabel->SetRaycastTarget(false);
    Text* left = B::AddLabel(top, "Enemies Left", "Enemies left: 0", 54, kWhite, TextAnchor::MiddleCenter, 5,
                             {800, 80}, {0, -40});
    left->SetRaycastTarget(false);
    left->gameObject()->AddComponent<EnemyLeftLabel>()->text = left;
    ui->enemyLeft = left;

    // Under the tutorial panels, which must cover the carousel.
    RenderWeaponIcons();
    BuildWeaponScreens(root);

    Ref<UIManager> manager = ui;
    ui->panelTutorials = BuildTutorialPanel(
        root, "Tutorial Controls", TutorialControls::kPointerText,
        [manager] {
            if (manager) manager->HideTutorials();
        },
        true);
    GameObject* weapon = BuildTutorialPanel(root, "Tutorial Weapon", "Walk into the chest for a weapon \u2014 hold, then let go to swing it!",
                                            [manager] {
                                                if (!manager) return;
                                                manager->HideTutorialWeapon();
                                                if (manager->panelTutorialWeapon) manager->panelTutorialWeapon->SetActive(false);
                                            });
    ui->panelTutorialWeapon = weapon;

    BuildPausePanel(root);
    ui->winPanel = PlacePanel<WinPanel>(root);
    ui->losePanel = PlacePanel<LosePanel>(root);
    // A full outfit bar opens the offer; the bar is spent only once it is open.
    Ref<NewOutfitPopup> offer = BuildNewOutfitPopup(root);
    auto open = [offer] { return offer && offer->OfferNext(); };
    if (ui->winPanel) ui->winPanel->openNewOutfit = open;
    if (ui->losePanel) ui->losePanel->openNewOutfit = open;
    ui->ratePanel = BuildRatePanel(root);
    ui->coinCounter = BuildCoinCanvas(root);
    if (const Prefab* rescue = Prefab::Find("Prefabs/Rescue Pet Panel"))
        ui->rescuePet = Object::Instantiate(rescue, root->transform())->GetComponent<RescuePetPanel>();
    return canvas->gameObject();
}

// ---- main menu ----

/// A red "!" at the top right corner of an entry button, hidden until the menu shows it.
GameObject* Badge(Button* entry) {
    Image* dot = B::AddImage(entry->GetComponent<RectTransform>(), "Badge", UiSprites::Get("circle"),
                             {0.93f, 0.25f, 0.22f, 1}, {70, 70}, {85, 85});
    dot->SetRaycastTarget(false);
    B::AddLabel(dot->rectTransform(), "Mark", "!", 50, kWhite, TextAnchor::MiddleCenter, 3)->SetRaycastTarget(false);
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

GameObject* BuildMainMenu() {
    Canvas* canvas = Canvas::Create("Main Menu", kMenuOrder);
    RectTransform* root = canvas->rectTransform();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    auto* menu = canvas->gameObject()->AddComponent<MenuController>();
    menu->canvasGroup = group;

    RectTransform* top = B::AddRect(root, "Top", {1080, 560}, {0, -30}, {0.5f, 1});
    menu->topPanel = top;
    B::AddLabel(top, "Title", "NIMBREL", 160, kTitle, TextAnchor::MiddleCenter, 10, {1000, 220}, {0, 10})
        ->SetRaycastTarget(false);
    menu->levelLabel = B::AddLabel(top, "Level", "Level 1", 72, kWhite, TextAnchor::MiddleCenter, 6, {600, 100},
                                   {0, -170});
    // The five levels of the current world under the level label: bosses, chest and progress.
    if (const Prefab* strip = Prefab::Find(ProgressLevel::kPrefabPath)) {
        auto* rect = Object::Instantiate(strip, top->transform())->GetComponent<RectTransform>();
        rect->SetAnchoredPosition({0, -350});
    } else {
        Log::Error("Main Menu: no template \"{}\"", ProgressLevel::kPrefabPath);
    }

    RectTransform* bottom = B::AddRect(root, "Bottom", {1080, 640}, {0, 40}, {0.5f, 0});
    menu->bottomPanel = bottom;
    struct Entry {
        const char* name;
        const char* label;
        Color color;
        Ref<GameObject> MenuController::*field;
    } entries[] = {{"Stats", "STATS", B::kBlue, &MenuController::levelupButton},
                   {"Pet Book", "PETS", B::kPurple, &MenuController::petdexButton},
                   {"Build", "BUILD", B::kOrange, &MenuController::buildButton},
                   {"Outfit", "OUTFIT", B::kGreen, &MenuController::outfitButton}};
    float x = -375;
    for (const Entry& e : entries) {
        // An entry exists once its screen does (registered as "UI/<name>"): a button that opens
        // nothing would look broken. Which of them show is then the menu's rule.
        const std::string screen = std::string("UI/") + e.name;
        if (Prefab::Find(screen)) {
            Button* b = B::AddButton(bottom, e.name, e.label, e.color, {210, 200}, {x, 170}, {0.5f, 0.5f}, 42);
            menu->*e.field = b->gameObject();
            // The general badge on the stats entry.
            if (e.field == &MenuController::levelupButton) menu->noti = Badge(b);
            if (e.field == &MenuController::petdexButton) {
                b->onClick.AddListener(Delegate<void()>::Bind(menu, &MenuController::ShowPet));
                // A red dot while a gained animal waits to be seen; the press clears it.
                auto* badge = b->gameObject()->AddComponent<NotificationPet>();
                Image* dot = B::AddImage(b->rectTransform(), "New", UiSprites::Get("circle"), {0.95f, 0.3f, 0.3f, 1},
                                         {54, 54}, {80, 80});
                dot->SetRaycastTarget(false);
                dot->gameObject()->SetActive(false);
                badge->all.emplace_back(dot->gameObject());
                b->onClick.AddListener(Delegate<void()>::Bind(badge, &NotificationPet::Hide));
            }
            // The other entries open their screens here once those screens exist.
            if (e.field == &MenuController::buildButton) {
                b->onClick.AddListener([m = Ref<MenuController>(menu)] {
                    if (m) m->OnBuildButtonClicked();
                });
                // Announces map objects whose animal requirement was met since.
                b->gameObject()->AddComponent<BuildNotifi>()->noti = Badge(b);
            }
        }
        x += 250;
    }
    menu->playButton = B::AddButton(bottom, "Play", "PLAY", B::kGreen, {640, 210}, {0, -140}, {0.5f, 0.5f}, 110);
    menu->playButton->SetShortcut(Input::Action::Submit);
    PlaceProgressionScreens(menu, root);
    BuildMenuSettings(menu, root, top);
    AuthorMenuTutorials(menu);
    BuildQuitDialog(root, menu->playButton.get());
    return canvas->gameObject();
}

} // namespace

Joystick* BuildGameStick(RectTransform* root) { return BuildJoystick(root); }

GameObject* BuildCoinCounterCanvas(RectTransform* root) { return BuildCoinCanvas(root); }

GameObject* BuildEntryBadge(Button* entry) { return Badge(entry); }

void RegisterArenaUiPrefabs() {
    if (!Prefab::Find(WinPanel::kPrefabPath) || !Prefab::Find(LosePanel::kPrefabPath)) RegisterResultPanelPrefabs();
    RegisterProgressionPrefabs();
    RegisterTutorialPrefabs();
    RegisterSidePanelPrefabs();
    Prefab::Register("UI/HUD", [] { return BuildHud(); });
    Prefab::Register("UI/Main Menu", [] { return BuildMainMenu(); });
}

} // namespace content
