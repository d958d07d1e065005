#include "battle/fighters/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

using namespace engine;

void HitFlash::Flash() {
    Apply(0.0f); // renderers of a model rebuilt since the last hit drop out here
    scratch_.clear();
    gameObject()->GetComponentsInChildren(scratch_);
    renderers_.clear();
    for (MeshRenderer* r : scratch_) renderers_.emplace_back(r);
    scratch_.clear();
    left_ = kSeconds;
    Apply(weight());
}

float HitFlash::weight() const { return left_ > 0.0f ? kColor.a * left_ / kSeconds : 0.0f; }

void HitFlash::Update() {
    if (left_ <= 0.0f) return;
    left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime());
    Apply(weight());
}

void HitFlash::OnDisable() {
    // A fighter swapped for its ragdoll or sent back to a pool comes back unflashed.
    left_ = 0.0f;
    Apply(0.0f);
}

void HitFlash::Apply(float w) {
    const Color flash(kColor.r, kColor.g, kColor.b, w);
    for (const Ref<MeshRenderer>& r : renderers_)
        if (MeshRenderer* m = r.get()) m->SetFlash(flash);
}
