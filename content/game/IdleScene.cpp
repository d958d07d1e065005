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
#include "island/CountdownManager.h"
#include "island/FollowCharacterCamera.h"
#include "island/FoodManager.h"
#include "island/IdleAnimal.h"
#include "island/IdleCharacter.h"
#include "island/IdleMapController.h"
#include "island/MapObjectManager.h"
#include "island/Menu.h"

#include "foundation/PreventPassingThrough3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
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

constexpr float kDeg = 57.29578f;

GameObject* SpawnAnimal(const std::string& species, Transform* parent) {
    if (!AnimalLook::Find(species)) {
        Log::Warning("island: no look for the animal \"{}\"", species);
        return nullptr;
    }
    return AnimalRig::Build(species, parent);
}

/// A fixed obstacle on the "PreventPassing" layer around a prop.
void Obstacle(GameObject* go, Vec3 size) {
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(Vec3(0, size.y * 0.5f, 0));
    go->SetLayer(LayerMask::PreventPassing);
}

void BuildGround() {
    IslandModels::Ground(IdleScene::kGrassRadius);
    ArenaFloor::Water();
    // Sand paths from the centre to every building.
    GameObject* paths = GameObject::Create("Paths");
    for (const char* name : {"Well", "House", "Barn", "Windmill", "Shop", "Lighthouse", "Fountain"}) {
        const IslandSlot* s = FindIslandSlot(name);
        if (!s) continue;
        float len = std::sqrt(s->at.x * s->at.x + s->at.y * s->at.y);
        auto mesh = ModelKit::Mesh("island/path/" + std::to_string(static_cast<int>(len * 10)), [len](MeshBuilder& b) {
            b.SetColor(Palette::sand);
            b.PushTransform(Vec3(0, 0, len * 0.5f));
            b.AddBox(Vec3(1.3f, 0.03f, len));
            b.PopTransform();
        });
        ModelKit::Part(std::string("Path ") + name, paths->transform(), mesh, Vec3(0, 0.015f, 0),
                       Vec3(0, std::atan2(s->at.x, s->at.y) * kDeg, 0));
    }
    // Trees and rocks along the shore keep walkers on the grass.
    GameObject* shore = GameObject::Create("Shore");
    for (int i = 0; i < 22; ++i) {
        float a = static_cast<float>(i) / 22.0f * 6.2831853f + 0.13f;
        float r = 13.2f + 0.5f * std::sin(static_cast<float>(i) * 2.3f);
        GameObject* prop = i % 3 == 0   ? Props::Rock(i % 2, shore->transform())
                           : i % 3 == 1 ? Props::PalmTree(shore->transform())
                                        : Props::Tree(i % 2, shore->transform());
        prop->transform()->SetPosition(Vec3(std::sin(a) * r, 0, std::cos(a) * r));
        prop->transform()->SetRotation(Quaternion::Euler(Vec3(0, a * kDeg * 3.0f, 0)));
        Obstacle(prop, Vec3(1.2f, 2.0f, 1.2f));
    }
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 0.63f + 0.4f;
        GameObject* bush = Props::Bush(shore->transform());
        bush->transform()->SetPosition(Vec3(std::sin(a * 2.0f) * 11.0f, 0, std::cos(a * 2.0f) * 11.0f));
    }
}

IdleCharacter* BuildKeeper(Joystick* stick) {
    GameObject* go = GameObject::Create("Keeper");
    go->SetLayer(LayerMask::Player);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.2f);
    capsule->SetCenter(Vec3(0, 0.6f, 0));
    auto* prevent = go->AddComponent<PreventPassingThrough3D>();
    prevent->ObstaclesLayerMask = 1 << LayerMask::PreventPassing;
    auto* keeper = go->AddComponent<IdleCharacter>();
    keeper->joystick = stick;
    keeper->preventPassingThrough3D = prevent;
    return keeper;
}

} // namespace

void IdleScene::Build(Scene&) {
    // For a run started here: the run-long managers (copies after the first destroy themselves).
    GameObject::Create("CountdownManager")->AddComponent<CountdownManager>();
    GameObject::Create("FoodManager")->AddComponent<FoodManager>();
    IdleAnimal::spawnModel = &SpawnAnimal;

    Daylight::Build();
    BuildGround();

    GameObject* island = GameObject::Create("Island");
    island->AddComponent<IdleMapController>();
    island->AddComponent<MapObjectManager>();
    island->AddComponent<AnimalCreator>();

    // The island's screen: the stick under everything, the bottom bar, the coins.
    Canvas* canvas = Canvas::Create("Island Menu", 20);
    RectTransform* root = canvas->rectTransform();
    Joystick* stick = BuildGameStick(root);
    IdleCharacter* keeper = BuildKeeper(stick);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->SetFarClipPlane(150.0f);
    auto* follow = cam->AddComponent<FollowCharacterCamera>();
    follow->idleCharacter = keeper->gameObject()->transform();

    auto* menu = canvas->gameObject()->AddComponent<Nimbrel::Application::Screens::Menu>();
    menu->camera = follow;
    RectTransform* bar = B::AddRect(root, "Bottom Bar", {1080, 260}, {0, 40}, {0.5f, 0});
    menu->bottomBar = bar->gameObject();
    menu->buttonBack = B::AddButton(bar, "Back", "FIGHT", B::kGreen, {360, 170}, {-250, 0}, {0.5f, 0.5f}, 60);
    menu->buttonBack->SetShortcut(Input::Action::Cancel);
    menu->buttonBuild = B::AddButton(bar, "Build", "BUILD", B::kOrange, {360, 170}, {250, 0}, {0.5f, 0.5f}, 60);
    BuildCoinCounterCanvas(root);

    if (const Prefab* p = Resources::LoadPrefab("UI/Build")) {
        GameObject* screen = Object::Instantiate(p);
        menu->buildPopup = screen->GetComponent<::Build>();
        if (Transform* close = screen->transform()->FindDeep("Close"))
            if (auto* b = close->gameObject()->GetComponent<Button>())
                b->onClick.AddListener([m = Ref<Nimbrel::Application::Screens::Menu>(menu)] {
                    if (m) m->OnCloseBuildPopup();
                });
    } else {
        Log::Error("Idle: no build screen \"UI/Build\"");
    }
}

} // namespace content
