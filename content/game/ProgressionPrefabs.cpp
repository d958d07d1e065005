/*
 * Builds the stats screen, the outfit chooser and the new-outfit offer as trees of UI objects and
 * fills in the fields of the popup components that drive them. The two screens go through the
 * prefab registry: RegisterProgressionPrefabs has to run before PlaceProgressionScreens, which
 * instantiates each one inactive, hands its popup to the menu controller and wires the open and
 * close buttons to menu methods. A path that is not registered just leaves that screen out. The
 * offer skips the registry and is built straight under the given root. Listeners hold a Ref and
 * test it before use.
 */
#include "content/game/ProgressionPrefabs.h"

#include "content/models/ModelIcons.h"
#include "content/models/Palette.h"

#include "battle/levels/MapController.h"

#include "ui/MenuController.h"
#include "ui/progression/ItemOutfitUi.h"
#include "ui/progression/NewOutfitPopup.h"
#include "ui/progression/OutfitPopup.h"
#include "ui/progression/PlayerStatsPopup.h"
#include "ui/progression/StatsButton.h"
#include "ui/progression/UpgradeStatsUI.h"

#include "foundation/Text.h"
#include "progression/OutfitManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <string>

using namespace engine;
using B = UiBuilder;
using Nimbrel::Application::Manager::OutfitManager;

namespace content {

namespace {

constexpr const char* kStatsPath = "UI/Stats";
constexpr const char* kOutfitPath = "UI/Outfit";
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.22f, 0.24f, 0.36f, 1};
constexpr Color kCard{1.0f, 0.97f, 0.92f, 0.94f};
constexpr Color kDim{0.05f, 0.05f, 0.12f, 0.45f};
constexpr float kRadius = 36;
constexpr Vec2 kTab{340, 480};
constexpr int kOfferOrder = 42;
// The menu's screens over the menu (20), under the tutorial overlay (30).
constexpr int kScreenOrder = 25;
/// Where the offer's preview stage stands: far under the arena, out of the main camera's view.
const Vec3 kStage{0.0f, -80.0f, 0.0f};

Text* Label(RectTransform* parent, const char* name, const char* text, int size, Vec2 box, Vec2 pos,
            Color color = kWhite, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = B::AddLabel(parent, name, text, size, color, align, 4, box, pos);
    // A caption often lies over a button or a cell, so it gives up raycasts and leaves the touch
    // to what is under it.
    t->SetRaycastTarget(false);
    return t;
}

Nimbrel::Text* Value(RectTransform* parent, const char* name, const char* caption, float y) {
    // Inset from the tab's outer edge, which stays 49 units off screen while shown.
    Label(parent, (std::string(name) + " Caption").c_str(), caption, 44, {120, 70}, {-45, y}, kInk, TextAnchor::MiddleLeft);
    // Measured from their centres, the caption spans x -105 to 15 and the number 25 to 155, so
    // they keep 10 units apart within the tab's half width of 170.
    Text* v = Label(parent, name, "0", 48, {130, 70}, {90, y}, kInk, TextAnchor::MiddleRight);
    auto* t = v->gameObject()->AddComponent<Nimbrel::Text>();
    return t;
}

/// A close button with the Cancel shortcut at the top right of `root`.
Button* CloseButton(RectTransform* root) {
    // Top left: the wallet sits top right over every screen.
    Button* b = B::AddButton(root, "Close", "BACK", B::kOrange, {260, 130}, {170, -120}, {0, 1}, 52);
    b->SetShortcut(Input::Action::Cancel);
    return b;
}

// ---- stats ----

StatsButton* BuildStatsButton(RectTransform* parent, StatsType type, Vec2 pos) {
    Button* b = B::AddButton(parent, StatsButton::StatName(type), "", B::kBlue, {320, 285}, pos, {0.5f, 0.5f}, 40);
    RectTransform* rt = b->GetComponent<RectTransform>();
    auto* sb = b->gameObject()->AddComponent<StatsButton>();
    sb->type = type;
    sb->button = b;
    sb->infoText = Label(rt, "Info", "", 38, {300, 90}, {0, 80});
    sb->priceText = Label(rt, "Price", "", 38, {300, 150}, {0, -45});
    sb->videoText = Label(rt, "Video", "\u25B6 Video\nLevel up", 44, {300, 150}, {0, -45});
    // Price and video labels share one box and position, so only one of them may show at a time; a
    // new button starts with the price.
    sb->videoText->gameObject()->SetActive(false);
    return sb;
}

/// Gold sparks rising round the hero's feet at each level bought (played with its children).
ParticleSystem* PowerUpEffect() {
    GameObject* go = GameObject::Create("Power Up");
    go->transform()->SetPosition(MapController::kHeroStart + Vec3(0.0f, 0.2f, 0.0f));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.looping = false;
    ps->main.playOnAwake = false;
    ps->main.duration = 0.3f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->main.maxParticles = 36;
    ps->main.startLifetime = ParticleSystem::Range(0.6f, 1.0f);
    ps->main.startSpeed = ParticleSystem::Range(1.5f, 3.0f);
    ps->main.startSize = ParticleSystem::Range(0.12f, 0.26f);
    ps->main.startColor = ParticleSystem::ColorRange(Palette::gold, Palette::white);
    ps->main.gravityModifier = -0.15f;
    ps->main.drag = 1.0f;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, 36, 1, 0.01f}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Circle;
    ps->shape.radius = 0.7f;
    ps->colorOverLifetime.enabled = true;
    // White at both ends keeps the gold-to-white start colour; only alpha runs from 1 to 0, so
    // sparks fade out instead of vanishing.
    ps->colorOverLifetime.color = Gradient(Color(1.0f), Color(1.0f, 1.0f, 1.0f, 0.0f));
    return ps;
}

GameObject* BuildStats() {
    Canvas* canvas = Canvas::Create("Stats", kScreenOrder);
    RectTransform* root = canvas->rectTransform();
    Image* dim = root->gameObject()->AddComponent<Image>();
    dim->SetColor({0, 0, 0, 0}); // takes the touches meant for the menu under it
    root->gameObject()->AddComponent<CanvasGroup>(); // the menu fades the screen in

    auto* popup = root->gameObject()->AddComponent<PlayerStatsPopup>();
    auto* upgrades = root->gameObject()->AddComponent<UpgradeStatsUI>();
    upgrades->powerUpEffect = PowerUpEffect();
    Label(root, "Title", "STATS", 100, {420, 140}, {0, 660}, {1.0f, 0.86f, 0.25f, 1});

    // The values tabs: the hero's on the left, the pet's on the right, each sliding in from its edge.
    auto tab = [&](const char* name, Vec2 anchor, float x) {
        RectTransform* t = B::AddRect(root, name, kTab, {x, 235}, anchor);
        B::AddShadow(t, kTab, {0, 0}, kRadius);
        B::AddRounded(t, "Card", kCard, kTab, kRadius)->SetRaycastTarget(false);
        return t;
    };
    RectTransform* hero = tab("Hero Values", {0, 0.5f}, PlayerStatsPopup::kPlayerHiddenX);
    popup->playerStatsNode = hero;
    popup->playerHPText = Value(hero, "HP", "HP", 170);
    popup->playerATKText = Value(hero, "ATK", "ATK", 85);
    popup->playerSTRText = Value(hero, "STR", "STR", 0);
    popup->playerSPDText = Value(hero, "SPD", "SPD", -85);
    popup->playerCHRText = Value(hero, "CHR", "CHR", -170);
    RectTransform* pet = tab("Pet Values", {1, 0.5f}, PlayerStatsPopup::kPetHiddenX);
    popup->petStatsNode = pet;
    popup->petATKText = Value(pet, "Pet ATK", "ATK", 0);
    Label(pet, "Pet Caption", "PET", 56, {260, 80}, {-30, 170}, kInk);

    // The tab toggles: which page is active decides the tab shown. The pet's waits for a pet catalogue.
    RectTransform* bar = B::AddRect(root, "Tabs", {640, 120}, {0, 540});
    auto* group = bar->gameObject()->AddComponent<ToggleGroup>();
    Toggle* heroTab = B::AddToggle(bar, "Hero Tab", "HERO", B::kBlue, {300, 110}, {-160, 0});
    Toggle* petTab = B::AddToggle(bar, "Pet Tab", "PET", B::kPurple, {300, 110}, {160, 0});
    heroTab->SetGroup(group);
    petTab->SetGroup(group);
    // The pages are empty 1 by 1 rects with nothing to draw; their active flags are the state that
    // tells the popup which tab to show, so exactly one has to be active.
    popup->playerStatsPanel = B::AddRect(root, "Hero Page", {1, 1})->gameObject();
    popup->petStatsPanel = B::AddRect(root, "Pet Page", {1, 1})->gameObject();
    popup->petStatsPanel->SetActive(false);
    heroTab->SetIsOnWithoutNotify(true);
    Ref<PlayerStatsPopup> p = popup;
    heroTab->onValueChanged.AddListener([p](bool on) {
        // A switch changes both toggles; the one going off arrives with on == false and is
        // dropped, so OnChangeTab runs once per switch.
        if (!p || !on) return;
        p->playerStatsPanel->SetActive(true);
        p->petStatsPanel->SetActive(false);
        // Called after both pages are set, because the popup picks the tab from their active
        // flags.
        p->OnChangeTab();
    });
    petTab->onValueChanged.AddListener([p](bool on) {
        if (!p || !on) return;
        p->petStatsPanel->SetActive(true);
        p->playerStatsPanel->SetActive(false);
        p->OnChangeTab();
    });


    // The upgrades: three over two, the coin price or the video label on each.
    RectTransform* row = B::AddRect(root, "Upgrades", {1080, 560}, {0, 330}, {0.5f, 0});
    // Buttons are 320 by 285. Upper centres 345 apart leave 25 units between neighbours, and rows
    // at 150 and -160, 310 apart, leave 25 as well. The list order is also the order of
    // upgrades->buttons.
    const struct {
        StatsType type;
        Vec2 pos;
    } slots[] = {{StatsType::Health, {-345, 150}},   {StatsType::Attack, {0, 150}}, {StatsType::Strength, {345, 150}},
                 {StatsType::Speed, {-172, -160}}, {StatsType::Charge, {172, -160}}};
    for (const auto& s : slots) upgrades->buttons.emplace_back(BuildStatsButton(row, s.type, s.pos));
    CloseButton(root);
    return canvas->gameObject();
}

// ---- outfit chooser ----

ItemOutfitUi* BuildCell(RectTransform* page, int slot) {
    // Slots fill a 3 by 3 grid row by row, 300 units between centres: slot 5 gives column 2, row
    // 1, so (300, 0). Slots 0 to 8 fit the 960-unit page; slot 9 would land at y = -600, outside
    // it.
    const Vec2 pos{-300.0f + 300.0f * static_cast<float>(slot % 3), 300.0f - 300.0f * static_cast<float>(slot / 3)};
    Image* back = B::AddRounded(page, "Cell", kCard, {270, 270}, kRadius, pos);
    RectTransform* rt = back->rectTransform();
    auto* cell = back->gameObject()->AddComponent<ItemOutfitUi>();
    cell->bgSelected = B::AddRounded(rt, "Selected Back", B::kGreen, {270, 270}, kRadius)->gameObject();
    cell->bgSelected->GetComponent<Image>()->SetRaycastTarget(false);
    cell->outfitImage = B::AddImage(rt, "Outfit", UiSprites::Get("circle"), {0.85f, 0.88f, 0.95f, 1}, {200, 200});
    cell->outfitImage->SetRaycastTarget(false);
    cell->selected = B::AddImage(rt, "Selected", UiSprites::Get("ring"), kWhite, {90, 90}, {95, 95})->gameObject();
    // The button sits on the card itself; the green back and the picture laid over it ignore
    // raycasts so that the touch lands here.
    cell->button = back->gameObject()->AddComponent<Button>();
    return cell;
}

/// Each cell's picture (the outfit's model icon) and its name under it, once its data is set.
void DecorateCells(OutfitPopup* popup) {
    // Each pass adds a new name label to every cell that has data, so run it once per built popup;
    // a second pass would stack labels.
    for (const Ref<ItemOutfitUi>& c : popup->itemOutfitUis) {
        if (!c || !c->data) continue;
        if (auto icon = ModelIcons::Outfit(c->data->name, 256); icon && c->outfitImage) {
            c->outfitImage->SetSprite(Sprite::Create(icon->glId(), {256, 256}));
            // Clears the circle's pale tint, which would otherwise colour the icon.
            c->outfitImage->SetColor(kWhite);
        }
        Label(c->GetComponent<RectTransform>(), "Name", c->data->name.c_str(), 34, {260, 60}, {0, -105}, kInk);
    }
}

GameObject* BuildOutfit() {
    Canvas* canvas = Canvas::Create("Outfit", kScreenOrder);
    RectTransform* root = canvas->rectTransform();
    root->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    auto* popup = root->gameObject()->AddComponent<OutfitPopup>();
    Label(root, "Title", "OUTFITS", 100, {520, 140}, {0, 660}, {1.0f, 0.86f, 0.25f, 1});
    RectTransform* pages = B::AddRect(root, "Pages", {960, 960}, {0, -80});
    B::AddShadow(pages, {960, 960}, {0, 0}, kRadius);
    B::AddRounded(pages, "Back", {0.93f, 0.95f, 1.0f, 0.9f}, {960, 960}, kRadius)->SetRaycastTarget(false);
    popup->pagesRoot = pages;
    RectTransform* dots = B::AddRect(root, "Dots", {600, 90}, {0, -640});
    popup->pagination = dots;
    auto* group = dots->gameObject()->AddComponent<ToggleGroup>();
    // The popup makes its pages, cells and dots through these callbacks, so they have to be set
    // before Build() runs.
    popup->panelPrefab = [](RectTransform* parent) { return B::AddRect(parent, "Page", {960, 960}); };
    popup->itemOutfitUiTemplate = [](RectTransform* page, int slot) { return BuildCell(page, slot); };
    Ref<ToggleGroup> g = group;
    popup->dotPrefab = [g](RectTransform* parent) {
        // The count is read before the new dot joins, so it is that dot's index: the first gets
        // "1" at x = -150, the third "3" at x = 70. Nothing but dots may be a child of this rect,
        // or numbers and places shift.
        const int i = static_cast<int>(parent->transform()->childCount());
        Toggle* dot = B::AddToggle(parent, "Dot", std::to_string(i + 1), B::kGreen, {90, 80}, {-150.0f + 110.0f * i, 0});
        if (g) dot->SetGroup(g.get());
        return dot;
    };
    // Must come before DecorateCells, which needs the cells and their outfit data in place.
    popup->Build();
    DecorateCells(popup);
    CloseButton(root);
    return canvas->gameObject();
}

/// A registered screen placed full-screen under the menu, inactive.
GameObject* Place(const char* path, RectTransform* root) {
    const Prefab* prefab = Prefab::Find(path);
    if (!prefab) return nullptr;
    GameObject* go = Object::Instantiate(prefab, root->transform());
    auto* rect = go->GetComponent<RectTransform>();
    // Under the menu the screen takes its size from the parent: the anchors stretch to fill it,
    // and scale 1 and position 0 clear whatever the screen had as a canvas of its own.
    rect->Stretch();
    rect->transform()->SetLocalScale(Vec3(1.0f));
    rect->transform()->SetLocalPosition(Vec3(0.0f));
    // A nested canvas sorts with its parent unless it overrides this; without the flag
    // kScreenOrder would have no effect.
    if (auto* c = go->GetComponent<Canvas>()) c->SetOverrideSorting(true);
    go->SetActive(false);
    return go;
}

// Gives null both for a missing entry object and for one without a Button, so callers make one
// test and skip the wiring.
Button* EntryButton(const Ref<GameObject>& entry) { return entry ? entry->GetComponent<Button>() : nullptr; }

} // namespace

void RegisterProgressionPrefabs() {
    Prefab::Register(kStatsPath, [] { return BuildStats(); });
    Prefab::Register(kOutfitPath, [] { return BuildOutfit(); });
}

void PlaceProgressionScreens(MenuController* menu, RectTransform* root) {
    Ref<MenuController> m = menu;
    if (GameObject* stats = Place(kStatsPath, root)) {
        menu->levelUpPopup = stats;
        menu->playerStatsPopup = stats->GetComponent<PlayerStatsPopup>();
        if (Button* open = EntryButton(menu->levelupButton)) {
            menu->buttonLevelup = open;
            open->onClick.AddListener([m] {
                if (m) m->ShowPopupLevelUp();
            });
        }
        // Found by the object name that CloseButton gives, as a child of the screen's root; if
        // either name changes, BACK stays on screen but is wired to nothing. The object found must
        // carry a Button, which CloseButton ensures.
        if (auto* close = stats->transform()->Find("Close"))
            close->gameObject()->GetComponent<Button>()->onClick.AddListener([m] {
                if (m) m->HidePopupLevelUp();
            });
    }
    if (GameObject* outfit = Place(kOutfitPath, root)) {
        menu->outfitPopup = outfit->GetComponent<OutfitPopup>();
        if (Button* open = EntryButton(menu->outfitButton))
            open->onClick.AddListener([m] {
                if (m) m->ShowPopupOutfit();
            });
        if (auto* close = outfit->transform()->Find("Close"))
            close->gameObject()->GetComponent<Button>()->onClick.AddListener([m] {
                if (m) m->HidePopupOutfit();
            });
    }
}

NewOutfitPopup* BuildNewOutfitPopup(RectTransform* root) {
    // Its own canvas over the result panels (40), under the wallet (45).
    Canvas* canvas = Canvas::Create("New Outfit", kOfferOrder);
    RectTransform* panel = canvas->rectTransform();
    panel->transform()->SetParent(root->transform(), false);
    panel->Stretch();
    panel->transform()->SetLocalScale(Vec3(1.0f));
    panel->transform()->SetLocalPosition(Vec3(0.0f));
    // Keeps kOfferOrder in force once this canvas is nested under the given root.
    canvas->SetOverrideSorting(true);
    Image* dim = panel->gameObject()->AddComponent<Image>();
    dim->SetSprite(UiSprites::White());
    dim->SetColor(kDim);
    auto* popup = panel->gameObject()->AddComponent<NewOutfitPopup>();
    B::AddShadow(panel, {900, 1200}, {0, 40}, kRadius);
    Image* card = B::AddRounded(panel, "Card", kCard, {900, 1200}, kRadius, {0, 40});
    RectTransform* c = card->rectTransform();
    Label(c, "Title", "NEW OUTFIT!", 90, {820, 130}, {0, 500}, {1.0f, 0.62f, 0.18f, 1});

    // The stage: the model turns on its own little floor, filmed into the card's picture.
    GameObject* stage = GameObject::Create("New Outfit Stage");
    // The stage is a root object of its own, not a child of the panel, so it has to be shown and
    // hidden separately, through popup->stage.
    stage->transform()->SetPosition(kStage);
    GameObject* spot = GameObject::Create("Outfit");
    spot->transform()->SetParent(stage->transform(), false);
    // The half turn points the spot's forward axis at the camera, which stands on the negative z
    // side.
    spot->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    popup->outfitTransform = spot->transform();
    GameObject* camGo = GameObject::Create("Preview Camera");
    camGo->transform()->SetParent(stage->transform(), false);
    camGo->transform()->SetLocalPosition({0.0f, 1.3f, -4.6f});
    // LookAt takes a world point, so the stage position is added: the target is (0, -79, 0), and
    // the camera at (0, -78.7, -4.6) looks down by about 4 degrees. The stage has to be in place
    // before this line.
    camGo->transform()->LookAt(kStage + Vec3(0.0f, 1.0f, 0.0f));
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(35.0f);
    // The camera draws just this layer, so a model shows in the picture only when its objects are
    // on kPreviewLayer.
    cam->SetCullingMask(1u << NewOutfitPopup::kPreviewLayer);
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor({0.74f, 0.85f, 1.0f, 1});
    // 512 by 640 and the 560 by 700 picture below are both 4:5, so the model is scaled but not
    // stretched; change them together.
    auto target = Texture::CreateRenderTarget(512, 640, "New Outfit Preview");
    cam->SetTargetTexture(target);
    // Lower depth renders first, so the picture is ready before a camera with a higher depth
    // draws.
    cam->SetDepth(-10.0f);
    Image* picture = B::AddImage(c, "Preview", Sprite::Create(target->glId(), {512, 640}), kWhite, {560, 700}, {0, 70});
    picture->SetRaycastTarget(false);
    // While the stage is inactive its camera renders nothing, which spares the extra pass until
    // the offer is shown.
    stage->SetActive(false);
    popup->stage = stage;

    Ref<NewOutfitPopup> p = popup;
    Button* claim = B::AddButton(c, "Claim", "\u25B6 Unlock", B::kGreen, {560, 170}, {0, -390}, {0.5f, 0.5f}, 64);
    claim->SetShortcut(Input::Action::Submit);
    claim->onClick.AddListener([p] {
        if (p) p->Claim();
    });
    Button* later = B::AddButton(c, "Later", "Later", B::kGrey, {300, 110}, {0, -540}, {0.5f, 0.5f}, 48);
    later->SetShortcut(Input::Action::Cancel);
    later->onClick.AddListener([p] {
        if (p) p->Hide();
    });
    panel->gameObject()->SetActive(false);
    return popup;
}

} // namespace content
