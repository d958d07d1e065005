/*
 * Builds in code the world-space canvases shown over fighters, the health bars and the damage
 * number, and registers a builder for each under the path its user class names. One bar builder
 * serves hero, enemy and shield enemy, with the fill colour and a shield flag as the only
 * differences in look. While it creates the images and labels it stores them in the bar
 * component's fields, so the hierarchy and the component that drives it have to change together.
 */
#include "content/game/BattleFeedbackPrefabs.h"

#include "battle/fighters/DamagePopUp.h"
#include "battle/fighters/HealBarController.h"
#include "battle/fighters/HealthyBar.h"
#include "battle/variants/EnemyShieldHealthBar.h"
#include "foundation/Node.h"
#include "foundation/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"

using namespace engine;

namespace content {

namespace {

// Bars are laid out in canvas units, 100 to a world unit: a 1.7 x 0.4 unit bar over a fighter.
constexpr float kCanvasScale = 0.01f;
constexpr Vec2 kBarSize{170, 40};
constexpr float kInset = 5;
constexpr Color kBack{0.10f, 0.10f, 0.17f, 0.85f};
constexpr Color kPreview{1, 1, 1, 1};
constexpr Color kHeroFill{0.30f, 0.85f, 0.30f, 1};
constexpr Color kEnemyFill{0.93f, 0.22f, 0.20f, 1};
constexpr Color kShield{0.58f, 0.62f, 0.68f, 1};

// Children are laid out in canvas units and the root's scale shrinks them all at once: 170 x 40
// becomes 1.7 x 0.4 in the world.
Canvas* WorldCanvas(const char* name, Vec2 size) {
    Canvas* canvas = Canvas::Create(name, 0, RenderMode::WorldSpace);
    canvas->rectTransform()->SetSizeDelta(size);
    canvas->transform()->SetLocalScale(Vec3(kCanvasScale));
    return canvas;
}

/// A left-to-right fill inside the back's rounded edge; bars take no touches.
Image* Fill(RectTransform* parent, const char* name, Color color) {
    // With an inset of 5 on each side the fill is 160 x 30, which leaves an even rim of the back
    // showing.
    Image* img = UiBuilder::AddImage(parent, name, UiSprites::White(), color,
                                     {kBarSize.x - 2 * kInset, kBarSize.y - 2 * kInset});
    // Filled from the left, so a falling value eats the bar away from its right end.
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(Image::Left);
    img->SetRaycastTarget(false);
    return img;
}

GameObject* BuildBar(const char* name, Color fillColor, bool shield) {
    Canvas* canvas = WorldCanvas(name, kBarSize);
    RectTransform* rt = canvas->rectTransform();
    // The corner radius is half the height, 20, which turns both ends into half circles.
    UiBuilder::AddRounded(rt, "Back", kBack, kBarSize, kBarSize.y / 2)->SetRaycastTarget(false);
    HealthyBar* bar = shield ? canvas->gameObject()->AddComponent<EnemyShieldHealthBar>()
                             : canvas->gameObject()->AddComponent<HealthyBar>();
    // Both fills have the same size and position. The preview is created first to lie under the
    // coloured fill, so its white shows where it reaches further than the fill.
    bar->previewFill = Fill(rt, "Preview Fill", kPreview);
    bar->fill = Fill(rt, "Fill", fillColor);
    Text* label = UiBuilder::AddLabel(rt, "Text", "", 30, {1, 1, 1, 1}, TextAnchor::MiddleCenter, 3);
    label->SetRaycastTarget(false);
    bar->text = label;
    // The icon's centre lies at -85 - 24 = -109 and it is 56 wide, so it spans -137 to -81 and
    // overlaps the bar's left end by 4 units.
    if (shield) {
        // The shield fighter's icon and its hits-left count, left of the bar.
        Image* icon = UiBuilder::AddImage(rt, "Shield", UiSprites::Get("circle"), kShield, {56, 56},
                                          {-kBarSize.x / 2 - 24, 0});
        icon->SetRaycastTarget(false);
        // The count is a child of the icon, so hiding the icon's object hides both.
        Text* hits = UiBuilder::AddLabel(icon->rectTransform(), "Shield Hit Text", "", 30, {1, 1, 1, 1},
                                         TextAnchor::MiddleCenter, 3);
        hits->SetRaycastTarget(false);
        // Valid because the same flag chose the component type above; the two tests must stay in
        // step.
        auto* shieldBar = static_cast<EnemyShieldHealthBar*>(bar);
        shieldBar->shieldNode = icon->gameObject()->AddComponent<Nimbrel::Node>();
        // A second text component on the label's own object; its pattern is the bare count.
        auto* count = hits->gameObject()->AddComponent<Nimbrel::Text>();
        count->parameter = "{0}";
        shieldBar->shieldHitText = count;
    }
    return canvas->gameObject();
}

GameObject* BuildDamageText() {
    // About a metre tall in the world: readable at phone size from the arena camera's 14 m.
    Canvas* canvas = WorldCanvas("Damage Text", {440, 150});
    Text* label = UiBuilder::AddLabel(canvas->rectTransform(), "Text", "-0", 100, {1, 1, 1, 1},
                                      TextAnchor::MiddleCenter, 8);
    label->SetRaycastTarget(false);
    return canvas->gameObject();
}

} // namespace

void RegisterBattleFeedbackPrefabs() {
    Prefab::Register(HealBarController::kPlayerBarPath, [] { return BuildBar("Player Health Bar", kHeroFill, false); });
    Prefab::Register(HealBarController::kEnemyBarPath, [] { return BuildBar("Enemy Health Bar", kEnemyFill, false); });
    Prefab::Register(HealBarController::kEnemyShieldBarPath,
                     [] { return BuildBar("Enemy Shield Health Bar", kEnemyFill, true); });
    Prefab::Register(DamagePopUp::kTextPath, [] { return BuildDamageText(); });
}

} // namespace content
