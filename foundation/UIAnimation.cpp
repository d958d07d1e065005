/*
 * Scales a popup up or down with tweens and ties the object's active flag to them: on before
 * growing, off only once shrinking completes.
 */
#include "foundation/UIAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweening.h"

using namespace engine;

Transform* UIAnimation::Target() const {
    if (!isChild) return transform();
    if (transform()->childCount() == 0) {
        Log::Warning("UIAnimation {}: no child to animate", gameObject()->name());
        return nullptr;
    }
    return transform()->GetChild(0);
}

void UIAnimation::Show() {
    gameObject()->SetActive(true);
    Transform* target = Target();
    if (!target) return;
    if (isChild) Tweens::Kill(target);
    target->SetLocalScale(Vec3(0.0f));
    DOScale(target, 1.0f, duration).SetEase(easeShow).SetUpdate(true);
}

void UIAnimation::Hide() {
    Transform* target = Target();
    if (!target) return;
    Tweens::Kill(target);
    // The tween completes later, so the callback holds a Ref and checks it in case the object is
    // gone by then.
    Ref<GameObject> self(gameObject());
    DOScale(target, 0.0f, duration).SetEase(easeHide).SetUpdate(true).OnComplete([self] {
        if (GameObject* go = self.get()) go->SetActive(false);
    });
}
