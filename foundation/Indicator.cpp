/*
 * Places an arrow where the direction from player to target crosses the border of the manager's
 * rectangle. The two update methods differ only in how they work out that direction; both hand it
 * to Place, which hides the arrow while the target is in view and otherwise sets its position and
 * angle. The rectangle's size comes from IndicatorManager, which measures it in its own Start.
 */
#include "foundation/Indicator.h"

#include "foundation/IndicatorManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using namespace engine;

namespace {
constexpr Color kMagenta{1, 0, 1, 1};
}

void Indicator::Awake() {
    rectTransform = Ref<RectTransform>(gameObject()->GetComponent<RectTransform>());
    if (IndicatorManager::instance) camera = IndicatorManager::instance->camera;
    group_ = Ref<CanvasGroup>(gameObject()->GetComponent<CanvasGroup>());
    if (!group_) group_ = Ref<CanvasGroup>(gameObject()->AddComponent<CanvasGroup>());
    Image* image = gameObject()->GetComponent<Image>();
    if (!image) return;
    switch (indicatorType) {
    case IndicatorType::Enemy: image->SetColor(Colors::red); break;
    case IndicatorType::Animal: image->SetColor(kMagenta); break;
    case IndicatorType::Tomb: image->SetColor(Colors::grey); break;
    case IndicatorType::Chest: break; // keeps its own art's colour
    }
}

bool Indicator::CheckEnemyInCamera(const Transform* target) const {
    if (!camera || !target) return false;
    Vec3 v = camera->WorldToViewportPoint(target->position());
    // The depth test is needed because a point behind the camera can also project inside the unit
    // square.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

void Indicator::UpdatePosition(const Transform* player, const Transform* target) {
    if (!player || !target) return;
    Place(target, target->position() - player->position());
}

void Indicator::UpdatePositionA(const Transform* player, const Transform* target) {
    if (!player || !target) return;
    Vec3 d = target->position() - player->position();
    if (camera) {
        // Screen right is the camera's right; screen up its forward laid on the ground.
        const Transform* t = camera->transform();
        Vec3 right = t->right(), forward = t->forward();
        right.y = forward.y = 0.0f;
        // A camera looking straight down has almost no forward left on the ground, and normalizing
        // that would be meaningless; the world direction is then kept as it is.
        if (glm::dot(right, right) > 1e-8f && glm::dot(forward, forward) > 1e-8f)
            d = Vec3(glm::dot(d, glm::normalize(right)), 0.0f, glm::dot(d, glm::normalize(forward)));
    }
    Place(target, d);
}

void Indicator::Place(const Transform* target, Vec3 direction) {
    if (CheckEnemyInCamera(target)) {
        // Hidden by alpha, not by deactivating: the manager treats an inactive indicator as free
        // and could hand it to another target.
        if (group_) group_->SetAlpha(0.0f);
        return;
    }
    if (group_) group_->SetAlpha(1.0f);
    IndicatorManager* manager = IndicatorManager::instance.get();
    if (!manager || !rectTransform || glm::dot(direction, direction) < 1e-12f) return;
    Vec3 d = glm::normalize(direction);
    float c = d.x, b = d.z;
    float width = manager->width, height = manager->height;
    Vec2 at;
    float angle;
    // Tests whether the ray, followed out to the side edge, has already passed the top or bottom.
    // With 800 × 400 and direction (0.6, 0.8) it would be 1067 up, over 400, so it leaves through
    // the top at (150, 200). Direction (0.96, 0.28) gives 233, so it leaves through the right side
    // at (400, 117). Both sides of the test are doubled, as the real half sizes are 400 and 200.
    // The check on c comes first to avoid dividing by almost zero.
    if (std::abs(c) < 1e-6f || height < std::abs(b * (width / c))) {
        // Leaves root through the top or bottom edge.
        float g = b > 0.0f ? height : -height;
        at = {c * (height / std::abs(b)) * 0.5f, g * 0.5f};
        angle = g > 0.0f ? -90.0f : 90.0f;
    } else {
        float g = c > 0.0f ? width : -width;
        at = {g * 0.5f, b * (width / std::abs(c)) * 0.5f};
        angle = g > 0.0f ? -180.0f : 0.0f;
    }
    rectTransform->SetAnchoredPosition(at);
    rectTransform->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}
