/*
 * Builds the island scene entirely in code, apart from the build screen and the loading overlay,
 * which are prefabs. Build first installs the static spawn hooks through which the island's
 * classes get their animal, food and tomb models, then lays the ground and creates the managers.
 * The screen follows in order of need: the stick is handed to the keeper, the keeper to the follow
 * camera, and the camera to the tomb indicators and the menu. The menu ends up holding the bar,
 * buttons and popups, and the popups' close buttons call back into it through weak references.
 */
#include "content/game/IdleScene.h"

#include "content/game/ArenaUiPrefabs.h"
#include "content/game/IslandPrefabs.h"
#include "content/models/AnimalLook.h"
#include "content/models/AnimalRig.h"
#include "content/models/ArenaFloor.h"
#include "content/models/Daylight.h"
#include "content/models/IslandModels.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"

#include "island/AnimalCreator.h"
#include "island/Build.h"
#include "island/CollectableCoinManager.h"
#include "island/BuildNotifiInIdle.h"
#include "island/CountdownManager.h"
#include "island/FollowCharacterCamera.h"
#include "island/FoodManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/IdleMapController.h"
#include "island/MapObjectManager.h"
#include "island/FoodData.h"
#include "island/FoodEntitiesManager.h"
#include "island/FoodHolder.h"
#include "island/HungerBar.h"
#include "island/Menu.h"
#include "island/PetFoodPopup.h"
#include "island/Tomb.h"

#include "foundation/IndicatorManager.h"
#include "foundation/PreventPassingThrough3D.h"
#include "ui/Loading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiSprites.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

#include <cmath>

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

// Degrees per radian (180 / pi): the angles below come from atan2 or are stepped in radians, while
// the rotations are given in degrees.
constexpr float kDeg = 57.29578f;

// Installed as IdleAnimal::spawnModel. An unknown species gives a warning and null, so code that
// calls the hook has to cope with getting no model.
GameObject* SpawnAnimal(const std::string& species, Transform* parent) {
    if (!AnimalLook::Find(species)) {
        Log::Warning("island: no look for the animal \"{}\"", species);
        return nullptr;
    }
    return AnimalRig::Build(species, parent);
}

/// A fixed obstacle on the "PreventPassing" layer around a prop.
void Obstacle(GameObject* go, Vec3 size) {
    // Kinematic and without gravity, so the prop neither sinks nor gets pushed when something runs
    // into it.
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    // Props have their origin at the foot, so the box is raised by half its height: a size of 2 on
    // y covers 0 to 2.
    box->SetCenter(Vec3(0, size.y * 0.5f, 0));
    // The same layer is in the keeper's ObstaclesLayerMask; on another layer the prop would not
    // hold the keeper back.
    go->SetLayer(LayerMask::PreventPassing);
}

void BuildGround() {
    IslandModels::Ground(IdleScene::kGrassRadius);
    ArenaFloor::Water();
    // Sand paths from the centre to every building.
    GameObject* paths = GameObject::Create("Paths");
    // These must match the slot names FindIslandSlot knows. A name it doesn't find simply gets no
    // path.
    for (const char* name : {"Well", "House", "Barn", "Windmill", "Shop", "Lighthouse", "Fountain"}) {
        const IslandSlot* s = FindIslandSlot(name);
        if (!s) continue;
        // A slot's place is two-dimensional: at.x is the world's x and at.y the world's z. The
        // length is the distance from the island's centre.
        float len = std::sqrt(s->at.x * s->at.x + s->at.y * s->at.y);
        // The mesh name carries the length in whole tenths, cut off rather than rounded: a path of
        // 7.07 becomes "island/path/70". Lengths that differ by a tenth or more thus get different
        // names.
        auto mesh = ModelKit::Mesh("island/path/" + std::to_string(static_cast<int>(len * 10)), [len](MeshBuilder& b) {
            b.SetColor(Palette::sand);
            // Moved forward by half its length, the strip starts at the origin instead of being
            // centred on it, so the turn below swings its far end onto the building.
            b.PushTransform(Vec3(0, 0, len * 0.5f));
            b.AddBox(Vec3(1.3f, 0.03f, len));
            b.PopTransform();
        });
        // atan2 takes x first because the strip points along +z and the yaw is measured from
        // there: a slot at (5, 5) gives 45 degrees, one at (5, 0) gives 90. The lift of 0.015 is
        // half the strip's thickness, which rests it on y = 0.
        ModelKit::Part(std::string("Path ") + name, paths->transform(), mesh, Vec3(0, 0.015f, 0),
                       Vec3(0, std::atan2(s->at.x, s->at.y) * kDeg, 0));
    }
    // Trees and rocks along the shore keep walkers on the grass.
    GameObject* shore = GameObject::Create("Shore");
    // One prop about every 16 degrees. The sine moves the radius between 12.7 and 13.7, so the
    // ring doesn't look drawn with a compass.
    for (int i = 0; i < 22; ++i) {
        float a = static_cast<float>(i) / 22.0f * 6.2831853f + 0.13f;
        float r = 13.2f + 0.5f * std::sin(static_cast<float>(i) * 2.3f);
        // The kinds repeat as rock, palm, tree. Rocks and trees come up every third step, so i % 2
        // alternates their variants: rocks at 0, 3 and 6 use 0, 1 and 0.
        GameObject* prop = i % 3 == 0   ? Props::Rock(i % 2, shore->transform())
                           : i % 3 == 1 ? Props::PalmTree(shore->transform())
                                        : Props::Tree(i % 2, shore->transform());
        prop->transform()->SetPosition(Vec3(std::sin(a) * r, 0, std::cos(a) * r));
        // Three times the placing angle, so neighbours face different ways without any random
        // numbers and the shore is the same on every load.
        prop->transform()->SetRotation(Quaternion::Euler(Vec3(0, a * kDeg * 3.0f, 0)));
        Obstacle(prop, Vec3(1.2f, 2.0f, 1.2f));
    }
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 0.63f + 0.4f;
        // Bushes stand at radius 11, inside the ring of trees, and are given no obstacle here.
        GameObject* bush = Props::Bush(shore->transform());
        bush->transform()->SetPosition(Vec3(std::sin(a * 2.0f) * 11.0f, 0, std::cos(a * 2.0f) * 11.0f));
    }
}

GameObject* SpawnFoodPiece(const FoodData& food, Transform* parent) {
    // The colour is baked into the mesh, so it has to be part of the name: foods of different
    // colours must not share one.
    auto mesh = ModelKit::Mesh("island/food/" + ModelKit::Hex(food.color), [c = food.color](MeshBuilder& b) {
        b.SetColor(c);
        b.AddRoundedBox(Vec3(0.3f, 0.09f, 0.22f), 0.04f, 1);
    });
    return ModelKit::Part("PetFood", parent, mesh, Vec3(0));
}

// Builds a one-shot effect that stays silent until its owner plays it: it neither starts on its
// own nor loops. The start colours are picked between a and b.
ParticleSystem* Puff(Transform* parent, const char* name, Color a, Color b, int count) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(Vec3(0, 0.6f, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.looping = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = ParticleSystem::Range(0.5f, 0.9f);
    ps->main.startSpeed = ParticleSystem::Range(1.5f, 3.5f);
    ps->main.startSize = ParticleSystem::Range(0.2f, 0.4f);
    ps->main.startColor = ParticleSystem::ColorRange(a, b);
    ps->main.drag = 2.0f;
    // Particles stay where they were thrown out even if the parent moves on, as the keeper does
    // while paying.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    // With the steady rate at zero, this single burst at the start is the whole effect, so count
    // is the number of particles in a puff.
    ps->emission.bursts = {{0.0f, count, 1, 0.0f}};
    ps->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = 0.4f;
    ps->colorOverLifetime.enabled = true;
    // Only the alpha changes, from 1 to 0, so the particles fade out instead of vanishing at the
    // end of their life.
    ps->colorOverLifetime.color = Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    return ps;
}

/// A grey headstone with a skull that faces the camera, and a trigger the keeper walks into.
GameObject* SpawnTomb(Transform* parent) {
    GameObject* go = GameObject::Create("Tomb", parent);
    auto stone = ModelKit::Mesh("island/tomb", [](MeshBuilder& b) {
        b.SetColor(Palette::stoneDark);
        b.PushTransform(Vec3(0, 0.05f, 0));
        b.AddRoundedBox(Vec3(1.0f, 0.1f, 0.7f), 0.03f, 1);
        b.PopTransform();
        b.SetColor(Palette::stone);
        b.PushTransform(Vec3(0, 0.5f, -0.15f));
        b.AddRoundedBox(Vec3(0.7f, 0.9f, 0.18f), 0.08f, 1);
        b.PopTransform();
    });
    ModelKit::Part("Stone", go->transform(), stone, Vec3(0));
    auto skull = ModelKit::Mesh("island/skull", [](MeshBuilder& b) {
        b.SetColor(Palette::white);
        b.AddSphere(0.22f, 10, 8);
        b.SetColor(Color(0.1f, 0.1f, 0.12f, 1));
        // The eyes sit on the -z side, which makes that the skull's front. Their centres lie about
        // 0.21 from the middle of a sphere of radius 0.22, so with a radius of 0.05 they stick out
        // enough to be seen.
        b.PushTransform(Vec3(-0.08f, 0.02f, -0.19f));
        b.AddSphere(0.05f, 6, 4);
        b.PopTransform();
        b.PushTransform(Vec3(0.08f, 0.02f, -0.19f));
        b.AddSphere(0.05f, 6, 4);
        b.PopTransform();
    });
    // Kept as a part of its own because Tomb is given its transform and can move it without the
    // stone. It hovers: the stone ends at 0.95 and the skull begins at 1.03.
    GameObject* s = ModelKit::Part("Skull", go->transform(), skull, Vec3(0, 1.25f, -0.15f));
    auto* tomb = go->AddComponent<Tomb>();
    tomb->skrull = s->transform();
    tomb->effectDead = Puff(go->transform(), "Dead", Color(0.5f, 0.5f, 0.55f, 1), Color(0.9f, 0.9f, 0.95f, 1), 30);
    tomb->effectDisable = Puff(go->transform(), "Cleared", Palette::gold, Color(1, 1, 1, 1), 40);
    auto* trigger = go->AddComponent<SphereCollider>();
    trigger->SetRadius(0.8f);
    trigger->SetCenter(Vec3(0, 0.5f, 0));
    trigger->SetIsTrigger(true);
    go->SetLayer(LayerMask::IdleEntity); // two tombs never share a place
    return go;
}

/// The food shop: three foods to a page, the page dots between the arrows under them.
PetFoodPopup* BuildFoodShop(RectTransform* root, Nimbrel::Application::Screens::Menu* menu) {
    // The shop gets factories in place of prefabs: one each for a page, a food row and a page dot.
    // They run when the shop asks for a piece, so they may capture only what outlives this
    // function, such as the Ref to the toggle group.
    RectTransform* popup = B::AddFill(root, "Pet Food");
    auto* shop = popup->gameObject()->AddComponent<PetFoodPopup>();
    RectTransform* panel = B::AddRect(popup, "Panel", {960, 1000}, {0, 260}, {0.5f, 0});
    shop->panel = panel->transform();
    B::AddRounded(panel, "Back", {0.98f, 0.90f, 0.78f, 1}, {960, 1000}, 44);
    B::AddLabel(panel, "Title", "PET FOOD", 76, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 8, {700, 110}, {0, 420});
    shop->pagesRoot = B::AddRect(panel, "Pages", {900, 560}, {0, 60});
    shop->panelPrefab = [](RectTransform* parent) { return B::AddFill(parent, "Page"); };
    shop->itemFoodUITemplate = [](RectTransform* page, int slot) {
        const Color ink{0.22f, 0.24f, 0.36f, 1};
        // Rows hang from the top of the page at -90, -275 and -460 for slots 0 to 2. The step of
        // 185 leaves a gap of 15 between rows 170 high.
        RectTransform* row = B::AddRect(page, "Food " + std::to_string(slot), {880, 170}, {0, -90.0f - 185.0f * slot}, {0.5f, 1});
        B::AddRounded(row, "Back", {1.0f, 0.97f, 0.92f, 1}, {880, 160}, 28)->SetRaycastTarget(false);
        auto* item = row->gameObject()->AddComponent<ItemFoodUI>();
        item->swatch = B::AddRounded(row, "Swatch", {1, 1, 1, 1}, {100, 70}, 20, {-370, 0});
        item->swatch->SetRaycastTarget(false);
        item->qtyText = B::AddLabel(row, "Qty", "", 40, ink, TextAnchor::MiddleLeft, 0, {420, 56}, {-60, 32});
        item->pointText = B::AddLabel(row, "Point", "", 32, {0.3f, 0.6f, 0.25f, 1}, TextAnchor::MiddleLeft, 0, {420, 44}, {-60, -22});
        item->priceText = B::AddLabel(row, "Price", "", 30, ink, TextAnchor::MiddleLeft, 0, {420, 40}, {-60, -58});
        // The three buy buttons share one spot, so they would cover each other if shown together.
        // The grey one can't be pressed and gets no listener.
        item->buttonBuy = B::AddButton(row, "Buy", "BUY", B::kGreen, {220, 110}, {300, 0}, {0.5f, 0.5f}, 40);
        item->buttonBuyVideo = B::AddButton(row, "Buy Video", "BUY \u25B6", B::kPurple, {220, 110}, {300, 0}, {0.5f, 0.5f}, 40);
        Button* gray = B::AddButton(row, "Buy Gray", "BUY", B::kGrey, {220, 110}, {300, 0}, {0.5f, 0.5f}, 40);
        gray->SetInteractable(false);
        item->buttonBuyGray = gray->gameObject();
        // Awake ran before the fields were set: wire the buttons here.
        Ref<ItemFoodUI> ref = item;
        // Both buttons call the same handler without saying which was pressed, so the item itself
        // must know how it is being paid for. The Ref turns a click on a destroyed row into
        // nothing.
        for (Button* b : {item->buttonBuy.get(), item->buttonBuyVideo.get()})
            b->onClick.AddListener([ref] {
                if (ref) ref->OnBuyButtonClicked();
            });
        return item;
    };
    RectTransform* dots = B::AddRect(panel, "Dots", {440, 90}, {0, -330});
    auto* group = dots->gameObject()->AddComponent<ToggleGroup>();
    shop->toggleGroup = dots;
    Ref<ToggleGroup> g = group;
    shop->togglePrefab = [g](RectTransform* parent) {
        // The count is taken before the dot is added, so each dot numbers and places itself: the
        // first is "1" at -110, the second "2" at 0, the third "3" at 110. Other children under
        // this parent would shift them.
        const int i = static_cast<int>(parent->transform()->childCount());
        Toggle* dot = B::AddToggle(parent, "Dot", std::to_string(i + 1), B::kOrange, {90, 80}, {-110.0f + 110.0f * i, 0});
        if (g) dot->SetGroup(g.get());
        return dot;
    };
    shop->buttonPrevious = B::AddButton(panel, "Previous Page", "<", B::kOrange, {120, 110}, {-360, -330}, {0.5f, 0.5f}, 64);
    shop->buttonNext = B::AddButton(panel, "Next Page", ">", B::kOrange, {120, 110}, {360, -330}, {0.5f, 0.5f}, 64);
    // Comes after the factories, roots and arrow buttons are set, because building the pages draws
    // on them.
    shop->Build(FoodData::LoadAll());
    Button* close = B::AddButton(popup, "Close", "CLOSE", B::kBlue, {420, 120}, {0, 100}, {0.5f, 0}, 52);
    close->SetShortcut(Input::Action::Cancel);
    // Closing goes through the menu instead of hiding the popup here, so the menu knows that the
    // shop is gone.
    close->onClick.AddListener([m = Ref<Nimbrel::Application::Screens::Menu>(menu)] {
        if (m) m->OnClosePetFoodPopup();
    });
    return shop;
}

/// Grey screen-edge arrows from the keeper to the tombs off screen, one per tomb of the pool.
void BuildTombIndicators(Camera* camera) {
    Canvas* canvas = Canvas::Create("Indicators", 15);
    // The large insets, 320 and 260, hold the arrows away from the top and bottom of the screen,
    // where the hunger panel and the bottom bar sit.
    RectTransform* root = B::AddFill(canvas->rectTransform(), "Root", 60, 320, 60, 260);
    auto* manager = GameObject::Create("IndicatorManager")->AddComponent<IndicatorManager>();
    manager->root = root;
    manager->camera = camera;
    for (int i = 0; i < TombManager::kPool; ++i) manager->CreateIndicator(Indicator::IndicatorType::Tomb);
}

IdleCharacter* BuildKeeper(Joystick* stick) {
    GameObject* go = GameObject::Create("Keeper");
    // An island entity: free ground for animals and tombs is never under the keeper.
    go->SetLayer(LayerMask::IdleEntity);
    // A kinematic body is not stopped by colliders, so PreventPassingThrough3D below does that
    // work for the obstacles on its mask. Without it the keeper would walk through trees and
    // rocks.
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.2f);
    // Half the height, so the capsule stands on y = 0 and ends at 1.2, just under the food pile's
    // root at 1.25.
    capsule->SetCenter(Vec3(0, 0.6f, 0));
    auto* prevent = go->AddComponent<PreventPassingThrough3D>();
    // The mask wants a bit, not the layer's number, hence the shift.
    prevent->ObstaclesLayerMask = 1 << LayerMask::PreventPassing;
    auto* keeper = go->AddComponent<IdleCharacter>();
    keeper->joystick = stick;
    keeper->preventPassingThrough3D = prevent;
    keeper->decrease100Effect = Puff(go->transform(), "Coins Paid", Palette::gold, Color(1.0f, 0.9f, 0.5f, 1), 24);
    // The pile rides on the keeper's head, clear of the model.
    auto* pile = go->AddComponent<FoodEntitiesManager>();
    pile->foodRoot = ModelKit::Node("Food Root", go->transform(), Vec3(0, 1.25f, 0));
    return keeper;
}

} // namespace

void IdleScene::Build(Scene&) {
    // For a run started here: the run-long managers (copies after the first destroy themselves).
    GameObject::Create("CountdownManager")->AddComponent<CountdownManager>();
    GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    // Set before the island's managers are created, so the hooks are in place whichever of them
    // spawns something first.
    IdleAnimal::spawnModel = &SpawnAnimal;
    FoodEntitiesManager::spawnPiece = &SpawnFoodPiece;
    TombManager::spawnTomb = &SpawnTomb;

    Daylight::Build();
    BuildGround();

    GameObject* island = GameObject::Create("Island");
    island->AddComponent<IdleMapController>();
    island->AddComponent<MapObjectManager>();
    island->AddComponent<AnimalCreator>();
    island->AddComponent<TombManager>();
    GameObject::Create("CollectableCoinManager")->AddComponent<CollectableCoinManager>();

    // The island's screen: the stick under everything, the bottom bar, the coins.
    Canvas* canvas = Canvas::Create("Island Menu", 20);
    RectTransform* root = canvas->rectTransform();
    // Must be the first child of the root: later siblings draw over it and take touches before it.
    Joystick* stick = BuildGameStick(root);
    IdleCharacter* keeper = BuildKeeper(stick);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFarClipPlane(150.0f);
    auto* follow = cam->AddComponent<FollowCharacterCamera>();
    follow->idleCharacter = keeper->gameObject()->transform();
    BuildTombIndicators(camera);

    // The fields are filled one by one as the pieces below are made, so the menu is complete only
    // at the end of this function.
    auto* menu = canvas->gameObject()->AddComponent<Nimbrel::Application::Screens::Menu>();
    menu->camera = follow;
    menu->stick = stick;
    RectTransform* bar = B::AddRect(root, "Bottom Bar", {1080, 260}, {0, 40}, {0.5f, 0});
    menu->bottomBar = bar->gameObject();
    menu->buttonBack = B::AddButton(bar, "Back", "FIGHT", B::kGreen, {360, 170}, {-250, 0}, {0.5f, 0.5f}, 60);
    menu->buttonBack->SetShortcut(Input::Action::Cancel);
    menu->buttonBuild = B::AddButton(bar, "Build", "BUILD", B::kOrange, {300, 170}, {350, 0}, {0.5f, 0.5f}, 56);
    menu->buttonPetFood = B::AddButton(bar, "Pet Food", "FEED", B::kBlue, {300, 170}, {0, 0}, {0.5f, 0.5f}, 56);
    // The menu's badge announced something new: it shows here too until the build screen opens.
    auto* badge = menu->buttonBuild->gameObject()->AddComponent<BuildNotifiInIdle>();
    badge->noti = BuildEntryBadge(menu->buttonBuild.get());
    // The component was added before noti was assigned, so its state is applied again now that
    // there is a badge to show or hide.
    badge->Refresh();
    // Replaces the size and place given at creation. The bar now holds three buttons 300 wide at
    // -350, 0 and 350, with gaps of 50, inside its width of 1080.
    menu->buttonBack->rectTransform()->SetSizeDelta({300, 170});
    menu->buttonBack->rectTransform()->SetAnchoredPosition({-350, 0});

    // Top left: hunger and the food stock.
    RectTransform* top = B::AddRect(root, "Hunger", {480, 170}, {40, -40}, {0, 1});
    menu->hungerBar = top->gameObject();
    B::AddRounded(top, "Back", {0.10f, 0.10f, 0.17f, 0.8f}, {480, 170}, 40)->SetRaycastTarget(false);
    auto* hunger = top->gameObject()->AddComponent<HungerBar>();
    Image* fill = B::AddImage(top, "Fill", UiSprites::White(), {1.0f, 0.45f, 0.35f, 1}, {420, 34}, {0, 30});
    // A filled image is cut off at its fill amount rather than squeezed, so hunger drains towards
    // the left edge.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::Left);
    fill->SetRaycastTarget(false);
    hunger->fill = fill;
    hunger->hungerBarText = B::AddLabel(top, "Hunger Text", "", 34, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 3, {420, 40}, {0, 30});
    auto* food = top->gameObject()->AddComponent<FoodHolder>();
    B::AddLabel(top, "Food Caption", "FOOD", 36, {1, 0.9f, 0.6f, 1}, TextAnchor::MiddleLeft, 3, {200, 56}, {-110, -35})
        ->SetRaycastTarget(false);
    food->foodText = B::AddLabel(top, "Food", "", 40, {1, 0.9f, 0.6f, 1}, TextAnchor::MiddleRight, 3, {200, 56}, {110, -35});
    // Shows the saved stock at once instead of a blank label; with nothing saved yet it reads 0.
    food->foodText->SetText(std::to_string(engine::Prefs::GetInt(FoodHolder::FoodKey, 0)));
    BuildCoinCounterCanvas(root);
    menu->petFoodPopup = BuildFoodShop(root, menu);

    if (const Prefab* p = Resources::LoadPrefab("UI/Build")) {
        GameObject* screen = Object::Instantiate(p);
        // The leading :: is needed: inside this function the plain name Build means
        // IdleScene::Build, not the island's class.
        menu->buildPopup = screen->GetComponent<::Build>();
        // The prefab knows nothing of this menu, so its close button is wired here. If there is no
        // "Close" child, or it has no Button, the screen is kept without this wiring.
        if (Transform* close = screen->transform()->FindDeep("Close"))
            if (auto* b = close->gameObject()->GetComponent<Button>()) {
                b->SetShortcut(Input::Action::Cancel); // Escape and pad B go back, as on every screen
                b->onClick.AddListener([m = Ref<Nimbrel::Application::Screens::Menu>(menu)] {
                    if (m) m->OnCloseBuildPopup();
                });
            }
    } else {
        // The island still runs in this case, but menu->buildPopup was never assigned here.
        Log::Error("Idle: no build screen \"UI/Build\"");
    }
    // Over everything while the island settles; it removes itself.
    if (const Prefab* loading = Resources::LoadPrefab(Nimbrel::Application::Screens::Loading::kPrefabPath))
        Object::Instantiate(loading);
}

} // namespace content
