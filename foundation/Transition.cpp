/*
 * Runs one full-screen fade at a time on a shared overlay. DoFade gets the overlay from Instance,
 * which builds it on first use, and Fade restarts the image's tween and reports the end through
 * the callback.
 */
#include "foundation/Transition.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

using namespace engine;

void Transition::RegisterPrefab() {
    Prefab::Register(PrefabPath, [] {
        Canvas* canvas = Canvas::Create("Transition", 20000); // above the game, below advertisements
        auto* t = canvas->gameObject()->AddComponent<Transition>();
        Image* img = UiBuilder::AddFill(canvas->rectTransform(), "Fade")->gameObject()->AddComponent<Image>();
        // Starts transparent and lets touches through, so the overlay has no effect until the
        // first fade.
        img->SetColor({1, 1, 1, 0});
        img->SetRaycastTarget(false);
        t->image = img;
        return canvas->gameObject();
    });
}

Transition* Transition::Instance() {
    if (!instance_) {
        const Prefab* p = Resources::LoadPrefab(PrefabPath);
        // A prefab already available at the path is used; the one built in code is only the
        // fallback.
        if (!p) {
            RegisterPrefab();
            p = Resources::LoadPrefab(PrefabPath);
        }
        GameObject* go = Object::Instantiate(p);
        Object::DontDestroyOnLoad(go);
        instance_ = go->GetComponent<Transition>();
    }
    return instance_.get();
}

void Transition::DoFade(float alpha, float duration, std::function<void()> onComplete) {
    if (Transition* t = Instance()) t->Fade(alpha, duration, std::move(onComplete));
}

void Transition::Fade(float alpha, float duration, std::function<void()> onComplete) {
    Image* img = image.get();
    if (!img) {
        // Without an image the callback still runs, so a caller waiting for the fade goes on.
        if (onComplete) onComplete();
        return;
    }
    Tweens::Kill(img);
    img->SetRaycastTarget(true);
    // Starts at the opposite end: a target of 0 runs from 1 to 0, a target of 1 from 0 to 1.
    img->SetColor(alpha <= 0.0f ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0));
    Ref<Image> ref = img;
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    // Unscaled: a scene change left from a pause (time scale 0) or a slow motion fades at its pace.
    DOFade(img, alpha, duration).SetEase(Ease::InOutQuad).SetUpdate(true).OnComplete([ref, done] {
        // Unblocked before the callback, so a fade started inside it keeps its own blocking.
        if (ref) ref->SetRaycastTarget(false);
        if (*done) (*done)();
    });
}
