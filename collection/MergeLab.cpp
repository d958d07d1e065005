/*
 * Stages the merge show by tweening the centre and its slots, and restores the stage afterwards.
 * Record stores the slots' starting poses once, and ResetOrigin puts them back. MergeOrigin starts
 * the slide, the shrink and the spin that Update drives; when the shrink completes, Settle swaps
 * the parents for the hybrid and turns the centre to rest. spinning_ covers the first part and
 * settling_ the second until the centre has grown back, and OnDisable uses both to finish a show
 * that is cut short.
 */
#include "collection/MergeLab.h"

#include "collection/PetModel.h"

#include "foundation/SoundEx.h"
#include "foundation/SoundManager.h"
#include "foundation/SoundTable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweening.h"

using namespace engine;

namespace {
// The shrink, not the slide, decides when Settle runs: it completes at 1.5 s and Settle then kills
// the slides, 0.5 s before they would arrive.
constexpr float kSlideSeconds = 2.0f;
constexpr float kShrinkSeconds = 1.5f;
constexpr float kShrinkScale = 0.3f;
constexpr float kSettleSeconds = 1.0f;
constexpr float kGrowSeconds = 0.5f;

void Play(AudioClipPtr Ostra::Common::SoundTable::*clip) {
    if (auto* table = Ostra::Common::SoundManager::Instance()->SoundTable()) SoundEx::Play(table->*clip, 1.0f);
}
} // namespace

Transform* MergeLab::Slot(int slot) const {
    if (!center || slot < 0 || slot >= kSlots || slot >= center->childCount()) return nullptr;
    return center->GetChild(slot);
}

void MergeLab::Start() { Record(); }

void MergeLab::Record() {
    // Must run before anything moves the slots. With too few slots recorded_ stays false, so
    // ResetOrigin and MergeOrigin stop early and the next call tries again.
    if (recorded_ || !center) return;
    if (center->childCount() < kSlots) {
        Log::Error("MergeLab {}: the centre needs {} slots, has {}", gameObject()->name(), kSlots, center->childCount());
        return;
    }
    recorded_ = true;
    for (int i = 0; i < kSlots; ++i) {
        Transform* s = center->GetChild(i);
        allPos[static_cast<size_t>(i)] = s->position();
        allRot[static_cast<size_t>(i)] = s->rotation();
        allScale[static_cast<size_t>(i)] = s->localScale();
    }
}

void MergeLab::Add(const Prefab* prefab, int slot) {
    // Cleaned before the template is checked, so a null prefab leaves the slot empty.
    Clean(slot);
    Transform* s = Slot(slot);
    if (!s || !prefab) return;
    GameObject* go = Object::Instantiate(prefab, s);
    go->transform()->SetLocalPosition(Vec3(0.0f));
    go->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
}

void MergeLab::Clean(int slot) {
    Transform* s = Slot(slot);
    if (!s) return;
    // Counts down, so the indices still to visit stay valid even if a child leaves the list.
    for (int i = s->childCount(); i-- > 0;) {
        GameObject* child = s->GetChild(i)->gameObject();
        child->SetActive(false); // gone from view now, destroyed at the end of the frame
        Object::Destroy(child);
    }
}

void MergeLab::KillTweens() {
    if (!center) return;
    // Also stops the yaw tween of Settle, which names the centre as its target.
    Tweens::Kill(center.get());
    for (int i = 0; i < kSlots; ++i)
        if (Transform* s = Slot(i)) Tweens::Kill(s);
}

void MergeLab::StopEffects() {
    for (auto& e : effect)
        if (e) e->Stop(true);
}

void MergeLab::ResetOrigin() {
    Record();
    KillTweens();
    spinning_ = settling_ = false;
    StopEffects();
    if (!recorded_) return;
    // The centre goes back first: the slots' stored positions and rotations are in world space, so
    // setting them under a shrunken or turned centre would shift them once it is restored.
    center->SetLocalRotation(Quat(1, 0, 0, 0));
    center->SetLocalScale(Vec3(1.0f));
    for (int i = 0; i < kSlots; ++i) {
        Clean(i);
        Transform* s = Slot(i);
        s->SetPosition(allPos[static_cast<size_t>(i)]);
        s->SetRotation(allRot[static_cast<size_t>(i)]);
        s->SetLocalScale(allScale[static_cast<size_t>(i)]);
        s->gameObject()->SetActive(i != 2);
    }
}

void MergeLab::MergeOrigin() {
    Record();
    if (!recorded_) return;
    for (auto& e : effect)
        if (e) e->Play(true);
    spinning_ = true;
    // Both parents end at (0, y, 0), on the centre's axis at slot 0's height.
    const float y = Slot(0)->localPosition().y;
    for (int i = 0; i < 2; ++i) DOLocalMove(Slot(i), Vec3(0.0f, y, 0.0f), kSlideSeconds).SetUpdate(true).SetLink(this);
    Play(&Ostra::Common::SoundTable::mergeSpin);
    Ref<MergeLab> self = this;
    DOScale(center.get(), kShrinkScale, kShrinkSeconds).SetUpdate(true).SetLink(this).OnComplete([self] {
        if (self) self->Settle();
    });
}

void MergeLab::Settle() {
    spinning_ = false;
    settling_ = true;
    Transform* c = center.get();
    Slot(2)->gameObject()->SetActive(true);
    // Has to come before the new tweens below, which it would otherwise kill as well.
    KillTweens();
    const float yaw = Quaternion::EulerAngles(c->localRotation()).y;
    // 720 is two full turns, so the centre stops at yaw 0 from wherever the spin left it: from 90
    // it turns 630 degrees in the one second.
    Tweens::Virtual::Float(yaw, 720.0f, kSettleSeconds, [c = Ref<Transform>(c)](float v) {
        if (c) c->SetLocalEulerAngles(Vec3(0.0f, v, 0.0f));
    }).SetUpdate(true).SetLink(this).SetTarget(c);
    Ref<MergeLab> self = this;
    DOScale(c, 1.0f, kGrowSeconds).SetEase(Ease::InQuad).SetUpdate(true).SetLink(this).OnComplete([self] {
        if (!self) return;
        self->settling_ = false;
        self->StopEffects();
        if (Transform* s = self->Slot(2))
            if (auto* model = s->gameObject()->GetComponentInChildren<PetModel>())
                if (Animator* a = model->GetAnimator()) a->SetTrigger("Dance");
        Play(&Ostra::Common::SoundTable::mergeComplete);
    });
    for (int i = 0; i < 2; ++i) Slot(i)->gameObject()->SetActive(false);
}

void MergeLab::Update() {
    if (!spinning_ || !center) return;
    const Vec3 e = Quaternion::EulerAngles(center->localRotation());
    // Only the yaw is carried on. At 60 frames a second each frame adds about 17 degrees.
    center->SetLocalEulerAngles(Vec3(0.0f, e.y + kSpinSpeed * Time::unscaledDeltaTime(), 0.0f));
}

void MergeLab::OnDisable() {
    // Closed mid-show: the show ends where it would have, so nothing is left half spun.
    if (spinning_ || settling_) {
        KillTweens();
        spinning_ = settling_ = false;
        StopEffects();
        if (center) {
            center->SetLocalRotation(Quat(1, 0, 0, 0));
            center->SetLocalScale(Vec3(1.0f));
        }
        // The end state keeps the hybrid in view and the parents hidden; the slots are emptied
        // later by ResetOrigin.
        if (Transform* s = Slot(2)) s->gameObject()->SetActive(true);
        for (int i = 0; i < 2; ++i)
            if (Transform* s = Slot(i)) s->gameObject()->SetActive(false);
    }
}
