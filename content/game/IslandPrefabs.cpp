/*
 * Supplies the factories behind the island's prefabs and registers each under a path.
 * RegisterIslandPrefabs is the way in: it hooks SetCellIcon into MapObjectCellView, then hands
 * Prefab a factory per map object level and one each for the timer, marker, hearts, coin and build
 * screen. Map objects come from two tables joined by name: kKinds picks the model, kSlots the
 * place and scale. Icons take the same route backwards, since SetCellIcon turns an icon path into
 * a prefab path and pictures what BuildLevel made. Names and path patterns therefore have to agree
 * across the tables, BuildLevel and SetCellIcon.
 */
#include "content/game/IslandPrefabs.h"

#include "content/models/IslandModels.h"
#include "content/models/ModelKit.h"

#include "content/models/Props.h"

#include "island/Build.h"
#include "island/CollectableCoin.h"
#include "island/CollectableCoinManager.h"
#include "island/MapObject.h"
#include "island/MapObjectCellView.h"
#include "island/MapObjectData.h"
#include "island/NearBy.h"
#include "island/WaitTimeUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/IconCache.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

#include <cmath>
#include <string>

using namespace engine;
using B = UiBuilder;

namespace content {

namespace {

// The keeper starts at the centre; buildings ring it with their fronts turned to it, decorations
// line the paths between them. Everything stays inside the grass (radius 14).
constexpr IslandSlot kSlots[] = {
    {"Well", {0.0f, 4.5f}, 1.3f},        {"House", {-6.5f, 6.0f}, 1.6f},   {"Barn", {6.5f, 6.5f}, 1.6f},
    {"Windmill", {-8.5f, -2.0f}, 1.6f},  {"Shop", {8.0f, -2.5f}, 1.6f},    {"Lighthouse", {0.0f, 11.0f}, 1.5f},
    {"LampPost", {-2.2f, 2.0f}, 1.3f},   {"Signpost", {2.2f, 1.6f}, 1.3f}, {"Bench", {-4.0f, -5.5f}, 1.4f},
    {"FlowerBed", {4.0f, -5.5f}, 1.4f},  {"Fountain", {0.0f, -7.0f}, 1.5f}, {"Statue", {-4.0f, 10.0f}, 1.4f},
};

/// Levels drawn per kind (the catalogue may use fewer, never more).
constexpr int kBuildingLevels = 3;
// Levels count from 0, so a building has levels 0 to 2 and a decoration 0 and 1.
constexpr int kDecorLevels = 2;

// A row of the model table. The int holds a BuildingKind or a DecorKind, and the bool tells which
// enum to cast it back to, so the two must be set together.
struct Kind {
    const char* name;
    bool building;
    int kind;
};
// Each name is used twice: as the key into kSlots and as part of the prefab path. Six buildings
// with three levels and six decorations with two give 18 + 12 = 30 templates.
constexpr Kind kKinds[] = {
    {"House", true, static_cast<int>(BuildingKind::House)},       {"Barn", true, static_cast<int>(BuildingKind::Barn)},
    {"Windmill", true, static_cast<int>(BuildingKind::Windmill)}, {"Shop", true, static_cast<int>(BuildingKind::Shop)},
    {"Lighthouse", true, static_cast<int>(BuildingKind::Lighthouse)}, {"Well", true, static_cast<int>(BuildingKind::Well)},
    {"Fountain", false, static_cast<int>(DecorKind::Fountain)},   {"LampPost", false, static_cast<int>(DecorKind::LampPost)},
    {"Bench", false, static_cast<int>(DecorKind::Bench)},         {"FlowerBed", false, static_cast<int>(DecorKind::FlowerBed)},
    {"Signpost", false, static_cast<int>(DecorKind::Signpost)},   {"Statue", false, static_cast<int>(DecorKind::Statue)},
};

/// One level's model at its place, its front to the centre, with a fixed obstacle box.
GameObject* BuildLevel(const Kind& k, int level) {
    // A kind without a slot still gets built: it keeps scale 1 and stays unturned at the origin.
    const IslandSlot* slot = FindIslandSlot(k.name);
    GameObject* go = GameObject::Create(std::string(k.name) + " " + std::to_string(level));
    GameObject* model = k.building ? IslandModels::Building(static_cast<BuildingKind>(k.kind), level, go->transform())
                                   : IslandModels::Decoration(static_cast<DecorKind>(k.kind), level, go->transform());
    float s = slot ? slot->scale : 1.0f;
    model->transform()->SetLocalScale(Vec3(s));
    // Measured after scaling but before the root is moved and turned. The root is still at the
    // origin, so these world bounds also serve as the box's local size and centre; measuring after
    // the placement below would offset the box twice.
    Bounds b = Bounds::Empty();
    for (Renderer* r : model->GetComponentsInChildren<Renderer>()) b.Encapsulate(r->bounds());
    // A model without renderers leaves the bounds empty, and a 1.5 cube stands in for them.
    Vec3 size = b.isEmpty() ? Vec3(1.5f) : b.size();
    auto* body = go->AddComponent<Rigidbody>();
    // Kinematic and free of gravity, so the object stays where it is put when something runs into
    // it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* box = go->AddComponent<BoxCollider>();
    // At least 1 high, so that a low model such as a flower bed still blocks the way.
    box->SetSize(Vec3(size.x, std::max(size.y, 1.0f), size.z));
    // Half the box's height as the centre puts its bottom at y 0, whatever the model's own lowest
    // point. A model 0.4 high gets a box from 0 to 1.
    box->SetCenter(Vec3(b.isEmpty() ? 0.0f : b.center().x, std::max(size.y, 1.0f) * 0.5f, b.isEmpty() ? 0.0f : b.center().z));
    go->SetLayer(LayerMask::PreventPassing);
    go->AddComponent<MapObject>();
    if (slot) {
        go->transform()->SetPosition(Vec3(slot->at.x, 0.0f, slot->at.y));
        // The yaw that points local +z from the slot back to the centre, in degrees. The Shop at
        // (8, -2.5) gives atan2(-8, 2.5), about -72.6, which faces (-0.95, 0.30), straight at the
        // origin.
        float yaw = std::atan2(-slot->at.x, -slot->at.y) * 57.29578f;
        go->transform()->SetRotation(Quaternion::Euler(Vec3(0.0f, yaw, 0.0f)));
    }
    return go;
}

// The floating timer: a plate, a bar and a text on a world-space canvas. WaitTimeUI receives the
// bar and the text, the two parts that change. Nothing on it is a raycast target, so it doesn't
// take touches from what lies behind it.
GameObject* BuildWaitTimeUI() {
    Canvas* canvas = Canvas::Create("wait.time.ui", 0, RenderMode::WorldSpace);
    RectTransform* rt = canvas->rectTransform();
    rt->SetSizeDelta({240, 90});
    // A hundred canvas units make one world unit, so the 240 by 90 plate measures 2.4 by 0.9 in
    // the world.
    canvas->transform()->SetLocalScale(Vec3(0.01f));
    auto* ui = canvas->gameObject()->AddComponent<WaitTimeUI>();
    B::AddRounded(rt, "Back", {0.10f, 0.10f, 0.17f, 0.85f}, {240, 90}, 30)->SetRaycastTarget(false);
    Image* fill = B::AddImage(rt, "Fill", UiSprites::White(), {1.0f, 0.72f, 0.2f, 1}, {220, 14}, {0, -28});
    // Filled and anchored to the left, the bar can be shown in part by its fill amount, without
    // changing its size.
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillOrigin(Image::Left);
    fill->SetRaycastTarget(false);
    ui->fill = fill;
    Text* t = B::AddLabel(rt, "Time", "0s", 40, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 3, {220, 56}, {0, 10});
    t->SetRaycastTarget(false);
    ui->timeText = t;
    return canvas->gameObject();
}

// One puff of hearts that neither loops nor starts by itself, so its user has to play it. At 8 a
// second for 1.2 s it gives about nine hearts, and the last one is gone at most 1.2 + 1.4 = 2.6 s
// after the start.
GameObject* BuildHearts() {
    GameObject* go = GameObject::Create("heart.stream");
    go->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.looping = false;
    ps->main.duration = 1.2f;
    ps->main.startLifetime = ParticleSystem::Range(0.9f, 1.4f);
    ps->main.startSpeed = ParticleSystem::Range(0.8f, 1.6f);
    ps->main.startSize = ParticleSystem::Range(0.18f, 0.3f);
    ps->main.startColor = ParticleSystem::ColorRange(Color(1.0f, 0.35f, 0.55f, 1), Color(1.0f, 0.55f, 0.7f, 1));
    // Slightly negative gravity lets the hearts drift upwards.
    ps->main.gravityModifier = -0.05f;
    // In world space, hearts already in the air stay on their own course when the emitter moves.
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->emission.rateOverTime = 8.0f;
    ps->shape.shapeType = ParticleSystem::ShapeType::Cone;
    ps->shape.angle = 20.0f;
    ps->shape.radius = 0.2f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Gradient(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    return go;
}

/// The arena's gold coin standing on its edge; it spins about its upright axis.
GameObject* BuildCollectableCoin() {
    GameObject* go = GameObject::Create("collectable.coin");
    // The coin hangs from a node of its own, so CollectableCoin can turn the model while the root
    // keeps its position and rotation.
    Transform* model = ModelKit::Node("Model", go->transform(), Vec3(0, 0.1f, 0));
    GameObject* coin = Props::Coin(model);
    auto* c = go->AddComponent<CollectableCoin>();
    c->model = model;
    c->renderer = coin->GetComponent<MeshRenderer>();
    return go;
}

// A root with a ring under it. NearBy sits on the root and the ring is a separate child, so hiding
// the ring doesn't switch the component off.
GameObject* BuildNearBy() {
    GameObject* go = GameObject::Create("near.by");
    auto ring = ModelKit::Mesh("island/near-ring", [](MeshBuilder& mb) {
        mb.SetColor({1.0f, 0.9f, 0.3f, 1});
        mb.AddTorus(0.55f, 0.05f, 20, 6);
    });
    GameObject* marker = ModelKit::Part("Marker", go->transform(), ring, Vec3(0, 0.05f, 0));
    marker->SetActive(false);
    // The field takes the marker's whole GameObject, not a Renderer component.
    go->AddComponent<NearBy>()->renderer = marker;
    return go;
}

// Installed as MapObjectCellView::setIcon. It draws the picture from the prefab itself, so a new
// level needs no icon file.
void SetCellIcon(Image* image, const std::string& sprite) {
    // "Icons/Island/House 1" pictures "Prefabs/Island/House 1".
    const std::string prefix = "Icons/Island/";
    // The rfind from position 0 is a "starts with" test. Paths outside the island's icons leave
    // the image as it was.
    if (!image || sprite.rfind(prefix, 0) != 0) return;
    std::string path = "Prefabs/Island/" + sprite.substr(prefix.size());
    IconStyle style;
    style.size = 160;
    // The cache key is "island/" plus the prefab path. The factory holds its own copy of the path,
    // so it doesn't depend on this call's locals, and it returns null when no such prefab is
    // registered.
    auto tex = IconCache::Get("island/" + path, [path]() -> GameObject* {
        const Prefab* p = Resources::LoadPrefab(path);
        if (!p) return nullptr;
        GameObject* go = Object::Instantiate(p);
        // BuildLevel left the object at its slot with its own yaw; both are overwritten so that
        // every object is pictured from the same side.
        go->transform()->SetPosition(Vec3(0.0f));
        // The front (local +z: doors, sails, awnings) turned to the icon camera and its light.
        go->transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        return go;
    }, style);
    // Without a texture the image keeps its current sprite.
    if (tex)
        image->SetSprite(Sprite::Create(tex->glId(), Vec2(tex->width(), tex->height()), {0, 0, 1, 1}, {0, 0, 0, 0}, 100.0f,
                                        tex->name()));
}

// Builds one row of the build screen, y units from the top of the list. The data serves only to
// name the row here; the texts start empty and the caller sets the view's data.
MapObjectCellView* BuildCell(RectTransform* parent, float y, MapObjectData* data) {
    RectTransform* cell = B::AddRect(parent, "Cell " + data->name, {900, 160}, {0, y}, {0.5f, 1});
    B::AddRounded(cell, "Back", {1.0f, 0.97f, 0.92f, 1}, {900, 150}, 28)->SetRaycastTarget(false);
    auto* v = cell->gameObject()->AddComponent<MapObjectCellView>();
    const Color ink{0.22f, 0.24f, 0.36f, 1};
    Image* icon = B::AddImage(cell, "Icon", UiSprites::White(), {1, 1, 1, 1}, {130, 130}, {-370, 0});
    icon->SetRaycastTarget(false);
    v->icon = icon;
    v->nameText = B::AddLabel(cell, "Name", "", 44, ink, TextAnchor::MiddleLeft, 0, {420, 60}, {-40, 40});
    v->additionPointText = B::AddLabel(cell, "Addition", "", 32, {0.3f, 0.6f, 0.25f, 1}, TextAnchor::MiddleLeft, 0,
                                       {420, 44}, {-40, -10});
    v->coinText = B::AddLabel(cell, "Price", "", 36, ink, TextAnchor::MiddleLeft, 0, {420, 44}, {-40, -55});
    // Lock lies over Name, and Time lies over Price, so the view has to show one of each pair at a
    // time.
    v->lockText = B::AddLabel(cell, "Lock", "", 40, {0.75f, 0.3f, 0.25f, 1}, TextAnchor::MiddleLeft, 0, {420, 60}, {-40, 30});
    RectTransform* own = B::AddRect(cell, "Pet Own", {200, 60}, {300, 0});
    v->petOwn = own->gameObject();
    v->petOwnText = B::AddLabel(own, "Count", "", 44, ink, TextAnchor::MiddleCenter, 0, {200, 60});
    v->timeText = B::AddLabel(cell, "Time", "", 40, ink, TextAnchor::MiddleLeft, 0, {420, 50}, {-40, -40});
    // This button, its grey twin, Free, Skip and the Pet Own count share the spot at x 300. They
    // cover one another unless the view hides all but one.
    Button* buy = B::AddButton(cell, "Level Up", "UNLOCK", B::kGreen, {240, 110}, {300, 0}, {0.5f, 0.5f}, 38);
    v->buttonLevelUpByCoin = buy;
    v->buttonLevelUpByCoinText = buy->GetComponentInChildren<Text>();
    Button* gray = B::AddButton(cell, "Level Up Gray", "UNLOCK", B::kGrey, {240, 110}, {300, 0}, {0.5f, 0.5f}, 38);
    gray->SetInteractable(false);
    v->buttonLevelUpByCoinGray = gray->gameObject();
    v->buttonLevelUpByCoinGrayText = gray->GetComponentInChildren<Text>();
    // The grey state has no price label of its own: both fields point to the same Text, so a write
    // through either changes both.
    v->coinGrayText = v->coinText;
    v->buttonUnlockFree = B::AddButton(cell, "Free", "FREE", B::kBlue, {240, 110}, {300, 0}, {0.5f, 0.5f}, 38);
    v->buttonSkipWaiting = B::AddButton(cell, "Skip", "SKIP \u25B6", B::kPurple, {240, 110}, {300, 0}, {0.5f, 0.5f}, 38);
    return v;
}

GameObject* BuildBuildScreen() {
    Canvas* canvas = Canvas::Create("Build", 30);
    RectTransform* root = canvas->rectTransform();
    auto* build = canvas->gameObject()->AddComponent<Build>();
    RectTransform* popup = B::AddFill(root, "Popup");
    build->popupParent = popup->gameObject();
    RectTransform* panel = B::AddRect(popup, "Panel", {1000, 1300}, {0, 230}, {0.5f, 0});
    build->panel = panel->transform();
    B::AddRounded(panel, "Back", {0.98f, 0.90f, 0.78f, 1}, {1000, 1300}, 44);
    B::AddLabel(panel, "Title", "BUILD", 80, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 8, {600, 110}, {0, 580});
    // One row per tab, with pointers to the Build members it fills, so a single loop can wire both
    // tabs.
    struct Tab {
        const char* name;
        float x;
        Ref<GameObject> Build::*on;
        Ref<GameObject> Build::*off;
        const char* folder;
        Ref<GameObject> Build::*list;
        std::vector<Ref<MapObjectCellView>> Build::*cells;
    } tabs[] = {{"Buildings", -230, &Build::buildingOn, &Build::buildingOff, MapObjectData::kBuildingFolder,
                 &Build::buildingList, &Build::buildingCells},
                {"Decor", 230, &Build::decorOn, &Build::decorOff, MapObjectData::kDecorFolder, &Build::decorList,
                 &Build::decorCells}};
    Ref<Build> self = build;
    for (const Tab& t : tabs) {
        // The On and Off faces lie on the same spot. Just the Off face gets a listener, since
        // pressing the tab already open has nothing to switch.
        Button* on = B::AddButton(panel, std::string(t.name) + " On", t.name, B::kOrange, {420, 110}, {t.x, 460}, {0.5f, 0.5f}, 48);
        Button* off = B::AddButton(panel, std::string(t.name) + " Off", t.name, B::kGrey, {420, 110}, {t.x, 460}, {0.5f, 0.5f}, 48);
        build->*t.on = on->gameObject();
        build->*t.off = off->gameObject();
        // Compares addresses, not text. That works because the table row was set from this same
        // constant.
        bool buildings = t.folder == MapObjectData::kBuildingFolder;
        // Captures a plain bool, not the tab, because the tabs array is gone once this function
        // returns. The Ref is tested first in case the screen has been destroyed before a click
        // arrives.
        off->onClick.AddListener([self, buildings] {
            if (!self) return;
            buildings ? self->OnBuildingButtonClicked() : self->OnDecorButtonClicked();
        });
        RectTransform* list = B::AddRect(panel, std::string(t.name) + " List", {940, 1000}, {0, -260}, {0.5f, 1});
        build->*t.list = list->gameObject();
        // Rows are 160 high and 165 apart, starting 10 below the list's top. A sixth row ends at
        // 10 + 5 * 165 + 160 = 995, just inside the list's 1000; the list doesn't scroll, so six
        // is the most it holds.
        float y = -10;
        for (MapObjectData* d : MapObjectData::LoadSorted(t.folder)) {
            MapObjectCellView* cell = BuildCell(list, y, d);
            cell->data = d;
            (build->*t.cells).emplace_back(cell);
            y -= 165;
        }
    }
    // A child of the root, not of the popup, so hiding popupParent leaves it alone. It takes the
    // bottom 200 units, and the panel starts at 230.
    RectTransform* under = B::AddRect(root, "Close Under", {1080, 200}, {0, 0}, {0.5f, 0});
    build->closeUnder = under->gameObject();
    B::AddButton(under, "Close", "CLOSE", B::kBlue, {420, 120}, {0, 0}, {0.5f, 0.5f}, 52)->SetShortcut(Input::Action::Cancel);
    return canvas->gameObject();
}

} // namespace

// Matches the exact name without a level: "House", not "House 1". The name must not be null. The
// result points into the constant table, so it stays valid and is not to be freed.
const IslandSlot* FindIslandSlot(const char* name) {
    for (const IslandSlot& s : kSlots)
        if (std::string_view(s.name) == name) return &s;
    return nullptr;
}

// Stores factories; nothing is modelled in this function itself. It must run before anything loads
// these paths.
void RegisterIslandPrefabs() {
    MapObjectCellView::setIcon = &SetCellIcon;
    for (const Kind& k : kKinds) {
        const int levels = k.building ? kBuildingLevels : kDecorLevels;
        // Gives paths such as "Prefabs/Island/House 0" to "House 2". The kind and level are
        // captured by value, so each factory keeps its own pair after the loop has moved on.
        for (int level = 0; level < levels; ++level)
            Prefab::Register(std::string("Prefabs/Island/") + k.name + " " + std::to_string(level),
                             [k, level] { return BuildLevel(k, level); });
    }
    Prefab::Register(WaitTimeUI::kPrefabPath, [] { return BuildWaitTimeUI(); });
    Prefab::Register("Prefabs/near.by", [] { return BuildNearBy(); });
    Prefab::Register("Prefabs/heart.stream", [] { return BuildHearts(); });
    Prefab::Register(CollectableCoinManager::kTemplatePath, [] { return BuildCollectableCoin(); });
    Prefab::Register("UI/Build", [] { return BuildBuildScreen(); });
}

} // namespace content
