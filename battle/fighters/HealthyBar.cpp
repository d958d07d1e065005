/*
 * Drives one fighter's bar: its two fills, its number and its pose. Init sets the maximum against
 * which UpdateHealth measures later values. Place has to come before SetLift, because it sets the
 * anchor that lifts are added to and resets the lift.
 */
#include "battle/fighters/HealthyBar.h"

#include "battle/fighters/BattleSettings.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>


using namespace engine;

void HealthyBar::Init(float value) {
    max = current = value;
    if (Image* f = fill.get()) f->SetFillAmount(1.0f);
    if (Image* p = previewFill.get()) {
        // A preview tween still running would go on writing its old target over the full bar.
        Tweens::Kill(p);
        p->SetFillAmount(1.0f);
    }
    if (Text* t = text.get()) t->SetText(HealToString());
}

void HealthyBar::UpdateHealth(float heal) {
    current = heal;
    const float ratio = Ratio(heal);
    if (Image* p = previewFill.get()) {
        // Restarts from wherever the preview is, so quick hits chain smoothly.
        Tweens::Kill(p);
        DOFillAmount(p, ratio, kPreviewSeconds);
    }
    if (Image* f = fill.get()) f->SetFillAmount(ratio);
    if (Text* t = text.get()) t->SetText(HealToString());
}

std::string HealthyBar::HealToString() const {
    // Whole numbers only; a rounded -0.4 shows "0", never "-0".
    return std::to_string(BattleSettings::Shown(current));
}

float HealthyBar::Ratio(float heal) const {
    // max is 0 until Init, so this avoids a division by zero. Otherwise 30 of 120 gives 0.25, and
    // health below 0 or above max is held to an empty or full bar.
    if (max <= 0.0f) return 0.0f;
    return std::clamp(heal / max, 0.0f, 1.0f);
}

void HealthyBar::Start() { cam = Camera::main(); }

// The world's up axis pitched by kFacingPitch, about (0, 0.64, 0.77); worked out once.
Vec3 HealthyBar::PlaneUp() {
    static const Vec3 up = Quaternion::Euler(kFacingPitch, 0.0f, 0.0f) * Vec3(0.0f, 1.0f, 0.0f);
    return up;
}

void HealthyBar::Place(const Vec3& localAnchor) {
    anchor = localAnchor;
    lift = 0.0f;
    transform()->SetLocalPosition(anchor);
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect own = rt->rect();
    boundsMin = own.min(), boundsMax = own.max();
    // Children outside the bar (the shield's icon) widen it; measured once, as the layout is fixed.
    Transform* self = transform();
    for (const RectTransform* child : rt->childRects()) {
        Vec3 corners[4];
        child->GetWorldCorners(corners);
        for (const Vec3& w : corners) {
            // Corners go back into the bar's own space, so a child's own offset, turn and scale
            // count and the result matches the units of rect().
            const Vec2 local(self->InverseTransformPoint(w));
            boundsMin = glm::min(boundsMin, local), boundsMax = glm::max(boundsMax, local);
        }
    }
}

void HealthyBar::SetLift(float up) {
    if (up == lift) return;
    lift = up;
    Transform* t = transform();
    Transform* parent = t->parent();
    const Vec3 world = PlaneUp() * up;
    // The lift is a world vector while the position is local; without the conversion, a turned
    // fighter would push its bar sideways.
    t->SetLocalPosition(anchor + (parent ? parent->InverseTransformVector(world) : world));
}

void HealthyBar::LateUpdate() {
    static const Quat facing = Quaternion::Euler(kFacingPitch, 0.0f, 0.0f);
    Transform* t = transform();
    // Writing only on a change keeps the canvas's cached layout and matrices valid.
    if (std::abs(glm::dot(t->rotation(), facing)) < 0.999999f) t->SetRotation(facing);
}
