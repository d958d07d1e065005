/*
 * Assembles the fighting scene from code and prefabs. The light, camera, arena, match object and
 * indicators are created first, then the HUD, hero, companion, loading overlay and menu are
 * instantiated around them. Two pointers tie the parts together: the camera goes to the
 * indicators, and the GameConfig goes to whatever starts the match. That is normally the menu's
 * onHideAllDone event; without a menu, a short timer does it instead.
 */
#include "content/game/GameplayScene.h"

#include "content/game/ArenaPrefabs.h"
#include "content/game/VariantPrefabs.h"
#include "content/models/ArenaFloor.h"
#include "content/models/Daylight.h"
#include "content/models/ProceduralTextures.h"

#include "battle/camera/CameraFollow.h"
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "battle/fighters/HealBarController.h"
#include "foundation/IndicatorManager.h"
#include "battle/levels/LevelGenerator.h"
#include "battle/levels/LevelManager.h"
#include "battle/levels/MapController.h"
#include "battle/levels/MapGenerator.h"
#include "ui/BoosterList.h"
#include "ui/Loading.h"
#include "ui/progression/NewOutfitPopup.h"
#include "ui/MenuController.h"
#include "battle/match/Slow.h"
#include "foundation/MonoEx.h"
#include "foundation/Water.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/kit/CameraRig.h"
#include "engine/kit/CameraTargetGroup.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kHudPath = "UI/HUD";
constexpr const char* kPetPath = "Prefabs/Pet";
constexpr const char* kMenuPath = "UI/Main Menu";
/// The indicator layer draws under the HUD and the panels.
constexpr int kIndicatorSorting = -10;

// Creates three cooperating objects beside the camera: CameraFollow holds the target group and the
// rig, and the rig moves the output camera with the damping and lag limits that CameraFollow
// defines. The returned camera is also needed by BuildIndicators.
Camera* BuildCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetFarClipPlane(120.0f);
    camera->SetCullingMask(~(1u << NewOutfitPopup::kPreviewLayer)); // the offer's stage films itself
    // The camera is placed by hand at the follow offset so that it already looks at the hero's
    // start before the rig moves it. The position has to be set before LookAt, which aims from
    // where the camera stands.
    cam->transform()->SetPosition(MapController::kHeroStart + CameraFollow::OffsetAt(14.0f));
    cam->transform()->LookAt(MapController::kHeroStart);
    auto* group = GameObject::Create("Target Group")->AddComponent<CameraTargetGroup>();
    auto* rig = GameObject::Create("Virtual Camera")->AddComponent<CameraRig>();
    rig->SetOutputCamera(camera);
    rig->SetDamping(Vec3(CameraFollow::kDamping));
    rig->SetMaxLag(Vec3(CameraFollow::kMaxLag));
    GameObject* go = GameObject::Create("CameraFollow");
    auto* follow = go->AddComponent<CameraFollow>();
    follow->targetGroup = group;
    follow->virtualCamera = rig;
    return camera;
}

void BuildArena() {
    GameObject* floor = ArenaFloor::Build(FloorLook::Sand, Vec2(GameplayScene::kFloorSize, GameplayScene::kFloorSize));
    floor->SetName("Arena");
    auto* solid = floor->AddComponent<BoxCollider>();
    // The box is one unit thick and its centre lies half a unit down, so its upper face is at y =
    // 0, where the fighters stand. On x and z it reaches 9.5 each way.
    solid->SetSize(Vec3(GameplayScene::kFloorSize, 1.0f, GameplayScene::kFloorSize));
    solid->SetCenter(Vec3(0.0f, -0.5f, 0.0f));
    auto* map = floor->AddComponent<MapGenerator>();
    // Without a child named "Top", floorRenderer stays unset and MapGenerator has no renderer from
    // here to put its textures on.
    if (Transform* top = floor->transform()->FindDeep("Top")) map->floorRenderer = top->gameObject()->GetComponent<Renderer>();
    // Pushed in the order of the FloorLook values, so textures[i] is the floor of look i. Keep the
    // order if a look is added.
    for (int i = 0; i < ProceduralTextures::kFloorLooks; ++i)
        map->textures.push_back(ProceduralTextures::Floor(static_cast<FloorLook>(i)));

    ArenaFloor::Water();
    // Whatever falls off the floor splashes into this volume just under the water line.
    GameObject* water = GameObject::Create("Water Volume");
    // Two units high and centred at -2, the volume spans y from -3 to -1, well below the floor's
    // top. It is 120 wide against the floor's 19, so a body thrown far out still lands in it.
    water->transform()->SetPosition(Vec3(0.0f, -2.0f, 0.0f));
    auto* volume = water->AddComponent<BoxCollider>();
    volume->SetSize(Vec3(120.0f, 2.0f, 120.0f));
    volume->SetIsTrigger(true);
    water->AddComponent<Water>();
}

void BuildIndicators(Camera* camera) {
    Canvas* canvas = Canvas::Create("Indicators", kIndicatorSorting);
    // The margin of 60 on each side keeps the arrows from touching the screen's edge.
    RectTransform* root = UiBuilder::AddFill(canvas->GetComponent<RectTransform>(), "Root", 60, 60, 60, 60);
    GameObject* go = GameObject::Create("IndicatorManager");
    auto* manager = go->AddComponent<IndicatorManager>();
    manager->root = root;
    manager->camera = camera;
    // Enemy indicators are only created here, as a pool inside the manager. The animal and the
    // chest have one each, kept in fields of their own.
    for (int i = 0; i < GameplayScene::kEnemyIndicators; ++i) manager->CreateIndicator(Indicator::IndicatorType::Enemy);
    manager->animalIndicator = manager->CreateIndicator(Indicator::IndicatorType::Animal);
    manager->chestIndicator = manager->CreateIndicator(Indicator::IndicatorType::Chest);
}

// Puts the match's controllers on one object and fills the generator's templates. The GameConfig
// is returned because Build must call Play on it later; nothing here starts the match.
GameConfig* BuildMatch() {
    GameObject* match = GameObject::Create("Match");
    match->AddComponent<MapController>();
    match->AddComponent<Slow>();
    match->AddComponent<LevelManager>();
    match->AddComponent<HealBarController>();
    auto* config = match->AddComponent<GameConfig>();
    config->superman = Resources::LoadPrefab(ArenaPaths::kSuperHero);
    auto* generator = match->AddComponent<LevelGenerator>();
    generator->enemy = Resources::LoadPrefab(ArenaPaths::kEnemy);
    generator->boss = Resources::LoadPrefab(ArenaPaths::kBoss);
    generator->enemyBomb = Resources::LoadPrefab(VariantPaths::kEnemyBomb);
    generator->enemyMage = Resources::LoadPrefab(VariantPaths::kEnemyMage);
    generator->enemyShield = Resources::LoadPrefab(VariantPaths::kEnemyShield);
    generator->environment = EnvironmentTemplates();
    if (const Prefab* vfx = Resources::LoadPrefab(ArenaPaths::kVfx)) Object::Instantiate(vfx);
    return config;
}

} // namespace

// A HUD, hero or companion prefab that can't be found is skipped without a message, and the scene
// is built without it. Only a missing menu is logged, since the match would otherwise have no
// start.
void GameplayScene::Build(Scene&) {
    Daylight::Build();
    Camera* camera = BuildCamera();
    BuildArena();
    GameConfig* config = BuildMatch();
    BuildIndicators(camera);
    GameObject* hudObject = nullptr;
    if (const Prefab* hud = Resources::LoadPrefab(kHudPath)) hudObject = Object::Instantiate(hud);
    if (const Prefab* hero = Resources::LoadPrefab(ArenaPaths::kHero))
        Object::Instantiate(hero, MapController::kHeroStart, QuatIdentity);
    // The companion waits beside the hero's start, turned the same way, until the match begins.
    if (const Prefab* pet = Prefab::Find(kPetPath))
        Object::Instantiate(pet, MapController::kHeroStart + Vec3(-1.6f, 0.0f, -0.6f), QuatIdentity);
    // The run's first arrival in the menu shows the loading overlay, which asks for the app-open
    // advertisement; it survives the loads after it and removes itself.
    static bool loadingShown = false;
    // The flag is static, so it outlasts scene reloads and later arrivals skip the overlay. It is
    // set only when the prefab was found; otherwise the next load tries again.
    if (const Prefab* loading = Resources::LoadPrefab(Nimbrel::Application::Screens::Loading::kPrefabPath);
        loading && !loadingShown) {
        loadingShown = true;
        if (auto* l = Object::Instantiate(loading)->GetComponent<Nimbrel::Application::Screens::Loading>())
            l->isFirstLoading = true;
    }
    const Prefab* menuPrefab = Resources::LoadPrefab(kMenuPath);
    GameObject* menuObject = menuPrefab ? Object::Instantiate(menuPrefab) : nullptr;
    MenuController* menu = menuObject ? menuObject->GetComponentInChildren<MenuController>() : nullptr;
    // Also taken when the prefab loads but carries no MenuController. The Ref is tested when the
    // timer fires, so a scene unloaded within that tenth of a second does not call a destroyed
    // config.
    if (!menu) {
        Log::Error("Gameplay: no main menu; the match starts once the hero stands");
        MonoEx::WaitForSec(0.1f, [m = Ref<GameConfig>(config)] {
            if (m) m->Play();
        });
        return;
    }
    if (hudObject) menu->listBooster = hudObject->GetComponentInChildren<BoosterList>(true);
    // The match waits for the menu to finish hiding, not for the press on play. The Ref keeps the
    // listener harmless if the config is gone by then.
    menu->onHideAllDone.AddListener(Event<>::Callback([m = Ref<GameConfig>(config)] {
        if (m) m->Play();
    }));
}

} // namespace content
