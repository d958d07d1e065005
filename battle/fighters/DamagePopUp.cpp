/*
 * Shows floating text with pooled copies of one template. SpawnText takes a copy, sets its label
 * and starts separate tweens for scale, height and alpha. The pop is over before the fade begins,
 * and the fade's completion returns the copy to the pool.
 */
#include "battle/fighters/DamagePopUp.h"

#include "battle/fighters/HealthyBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/kit/ObjectPool.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Text.h"

using namespace engine;

void DamagePopUp::Awake() {
    Manager = this;
    if (!text) text = Resources::LoadPrefab(kTextPath);
}

void DamagePopUp::OnDestroy() {
    // If another instance has taken Manager over in its own Awake, it keeps the place.
    if (Manager.get() == this) Manager = nullptr;
}

void DamagePopUp::SpawnText(std::string_view mess, const Vec3& pos) {
    if (!text) {
        Log::Error("DamagePopUp: no text template");
        return;
    }
    static const Quat facing = Quaternion::Euler(HealthyBar::kFacingPitch, 0.0f, 0.0f);
    GameObject* go = ObjectPool::Spawn(text, pos, facing);
    if (!go) return;
    Text* label = go->GetComponentInChildren<Text>();
    if (!label) {
        Log::Error("DamagePopUp: template \"{}\" has no text", text->path());
        ObjectPool::Despawn(go);
        return;
    }
    // A reused copy's label was faded to alpha 0; without this reset it would come back invisible.
    label->SetColor(defaultColor);
    label->SetText(mess);

    // A copy only comes back after its pop finished, so its scale is the template's.
    Transform* t = go->transform();
    DOScale(t, t->localScale(), kPopSeconds).From(Vec3(0.0f)).SetEase(Ease::OutBack);
    DOMoveY(t, kRise, kFadeSeconds).SetRelative().SetDelay(kHoldSeconds).SetEase(Ease::Linear);
    // The object may be destroyed before the fade ends, when a raw pointer would dangle.
    Ref<GameObject> copy = go;
    DOFade(label, 0.0f, kFadeSeconds).SetDelay(kHoldSeconds).SetEase(Ease::InQuad).OnComplete([copy] {
        ObjectPool::Despawn(copy.get());
    });
}
