/*
 * Creates the fighters' health bars and spreads those that crowd each other. Spawn lists each new
 * bar in bars_; LateUpdate turns the visible ones into screen rectangles, lets spacing_ work out
 * their lifts and returns these through SetLift in world units. shown_, rects_ and perUp_ run in
 * parallel, so one index means the same bar in all three.
 */
#include "battle/fighters/HealBarController.h"

#include "battle/fighters/HealthyBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <cmath>

using namespace engine;

void HealBarController::Awake() {
    Manager = this;
    if (!playerBar) playerBar = Resources::LoadPrefab(kPlayerBarPath);
    if (!enemyBar) enemyBar = Resources::LoadPrefab(kEnemyBarPath);
    if (!enemyShieldBar) enemyShieldBar = Resources::LoadPrefab(kEnemyShieldBarPath);
}

void HealBarController::OnDestroy() {
    if (Manager.get() == this) Manager = nullptr;
}

HealthyBar* HealBarController::GetBar(bool isEnemy, const Vec3& offset, Transform* parent) {
    return Spawn(isEnemy ? enemyBar : playerBar, offset, parent);
}

HealthyBar* HealBarController::GetBarEnemyShield(const Vec3& offset, Transform* parent) {
    return Spawn(enemyShieldBar, offset, parent);
}

HealthyBar* HealBarController::Spawn(const Prefab* bar, const Vec3& offset, Transform* parent) {
    if (!bar) {
        Log::Error("HealBarController: no health bar template");
        return nullptr;
    }
    GameObject* go = Object::Instantiate(bar, parent);
    if (!go) return nullptr;
    go->transform()->SetLocalPosition(offset);
    HealthyBar* healthy = go->GetComponent<HealthyBar>();
    if (!healthy) {
        Log::Error("HealBarController: template \"{}\" has no HealthyBar", bar->path());
        // The copy is already parented to the fighter and would stay there without a controller.
        Object::Destroy(go);
        return nullptr;
    }
    // Place records the anchor and extent that LateUpdate reads for every listed bar.
    healthy->Place(offset);
    bars_.emplace_back(healthy);
    return healthy;
}

void HealBarController::LateUpdate() {
    // Bars destroyed with their fighters leave null refs; the loop below dereferences without
    // checking, so they must go first.
    std::erase_if(bars_, [](const Ref<HealthyBar>& b) { return !b; });
    shown_.clear();
    rects_.clear();
    perUp_.clear();
    // On the screen when there is a camera: the perspective moves bars near the camera up.
    // Without one, in the plane the bars face (the same up to perspective).
    Mat4 vp;
    const bool onScreen = UiSystem::GetWorldViewProjection(vp);
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Maps a world point to pixels: a projected x of 0.5 on a screen 1000 wide gives (0.5 + 1) *
    // 0.5 * 1000 = 750. Points behind the camera all get the same far value, so the differences
    // taken below become 0 and the bar is skipped.
    auto place = [&](const Vec3& w) {
        if (!onScreen) return Vec2(glm::dot(w, HealthyBar::PlaneRight()), glm::dot(w, HealthyBar::PlaneUp()));
        const Vec4 c = vp * Vec4(w, 1.0f);
        return c.w > 1e-4f ? (Vec2(c) / c.w + 1.0f) * 0.5f * screen : Vec2(-1e9f);
    };
    for (const Ref<HealthyBar>& ref : bars_) {
        HealthyBar* bar = ref.get();
        Transform* t = bar->transform();
        if (!bar->gameObject()->activeInHierarchy() || !t->parent()) continue;
        const float scale = t->lossyScale().x;
        const Vec2 lo = bar->boundsMin * scale, hi = bar->boundsMax * scale;
        // Built from the anchor, not from the bar's present position, so last frame's lift does
        // not shift the rectangle it is solved from.
        const Vec3 middle = t->parent()->TransformPoint(bar->anchor) +
                            HealthyBar::PlaneRight() * ((lo.x + hi.x) * 0.5f) +
                            HealthyBar::PlaneUp() * ((lo.y + hi.y) * 0.5f);
        const Vec2 at = place(middle);
        // Screen units per world unit along the bar's own axes, at its depth.
        const float perRight = std::abs(place(middle + HealthyBar::PlaneRight()).x - at.x);
        const float perUp = std::abs(place(middle + HealthyBar::PlaneUp()).y - at.y);
        if (!(perUp > 1e-4f) || !(perRight > 1e-4f)) continue; // behind the camera
        BarSpacing::Bar r;
        r.center = at;
        // With 100 pixels per world unit, a bar 200 canvas units wide at scale 0.01 is 2 units or
        // 200 pixels wide, so its half width is 100.
        r.halfSize = Vec2((hi.x - lo.x) * perRight, (hi.y - lo.y) * perUp) * 0.5f;
        r.lift = bar->lift * perUp;
        r.id = static_cast<uint32_t>(shown_.size());
        shown_.push_back(bar);
        rects_.push_back(r);
        perUp_.push_back(perUp);
    }
    // The real clock: bars settle during a hit-stop too.
    spacing_.Solve(rects_, Time::unscaledDeltaTime());
    // Solve changes the lifts in place, and this relies on it keeping the order of rects_. At 100
    // pixels per unit, a lift of 80 pixels becomes 0.8 world units.
    for (size_t i = 0; i < shown_.size(); ++i) shown_[i]->SetLift(rects_[i].lift / perUp_[i]);
}
