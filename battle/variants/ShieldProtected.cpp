/*
 * Keeps a bubble placed on the guarded hero, switches its collider around the hero's dashes and
 * animates its material. Init moves the two dash listeners from the old hero to the new one, and
 * OnDestroy reuses it with null to drop them. Two animations share the material without clashing:
 * the opening fade drives the opacity property, a strike drives the tint alpha and the texture
 * offset.
 */
#include "battle/variants/ShieldProtected.h"

#include "battle/fighters/Character.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweening.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace engine;

namespace {
constexpr const char* kOpacity = "_Globalopacity";
constexpr const char* kTint = "_TintColor";
} // namespace

// Detaches from the previous hero first, so a repeated call leaves one listener per event. Null
// only detaches, and the bubble then stays where it is.
void ShieldProtected::Init(Character* hero) {
    if (character)
        character->onBeginDash.RemoveListener(Event<float, Transform*>::Callback::Bind(this, &ShieldProtected::OnBeginDash));
    if (character) character->onDashDone.RemoveListener(Event<>::Callback::Bind(this, &ShieldProtected::OnDashDone));
    character = hero;
    if (!hero) return;
    hero->onBeginDash.AddListener(Event<float, Transform*>::Callback::Bind(this, &ShieldProtected::OnBeginDash));
    hero->onDashDone.AddListener(Event<>::Callback::Bind(this, &ShieldProtected::OnDashDone));
    Follow();
}

void ShieldProtected::OnDestroy() { Init(nullptr); }

void ShieldProtected::OnBeginDash(float, Transform*) { EnableShield(false); }
void ShieldProtected::OnDashDone() { EnableShield(true); }

void ShieldProtected::EnableShield(bool enable) {
    if (Collider* c = collider.get()) c->SetEnabled(enable);
}

void ShieldProtected::Start() {
    Material* mat = meshRenderer ? meshRenderer->material().get() : nullptr;
    if (!mat) return;
    opacity_ = mat->GetFloat(kOpacity);
    mat->SetFloat(kOpacity, 0.0f);
    // opacity_ was read before the material was zeroed, so the fade ends at the authored value,
    // 1.5 s after it is set up (0.5 s delay plus 1 s).
    DOFloat(mat, opacity_, kOpacity, kFadeSeconds).SetDelay(kFadeDelay).SetLink(this);
}

void ShieldProtected::Follow() {
    if (Character* hero = character.get()) transform()->SetPosition(hero->transform()->position() - Vec3(0.0f, kDrop, 0.0f));
}

// After the hero walked and dashed this frame.
void ShieldProtected::LateUpdate() { Follow(); }

void ShieldProtected::SetTrigger(const Vec3& pos) {
    MeshRenderer* mesh = meshRenderer.get();
    Material* mat = mesh ? mesh->material().get() : nullptr;
    if (!mat) return;
    Vec3 n = pos - transform()->position();
    n.y = 0.0f;
    // A strike exactly above or below the centre has no horizontal direction, and normalizing zero
    // would give NaN, so it falls back to +Z.
    n = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f, 0.0f, 1.0f);
    // Both signs are flipped, so a strike from -Z gives 0 degrees, from +X -90 and from -X 90.
    const float angle = glm::degrees(std::atan2(-n.x, -n.z));
    mesh->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, angle));
    // Restarted by every strike; the fade-in (on the same material) is left alone.
    Tweens::Kill(this);
    // Offset and alpha are both set back to their start values, because a ripple killed midway
    // leaves them wherever it had got to.
    mat->SetMainTextureOffset(Vec2(0.0f, -0.5f));
    Color tint = mat->GetColor(kTint);
    tint.a = kRippleAlpha;
    mat->SetColor(kTint, tint);
    // SetTarget(this) ties both ripple tweens to this component, which is how the Kill above finds
    // them on the next strike.
    DOFade(mat, 0.0f, kTint, duration).SetTarget(this);
    DOOffset(mat, Vec2(0.0f, 0.5f), "_BaseMap", duration).SetTarget(this);
}
