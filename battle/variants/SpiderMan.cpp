/*
 * Draws two lines from the hero's hands to whatever the current dash is heading for. The dash and
 * win events only record or clear targetHit, and Update reads it to either aim both lines or
 * collapse them. Start subscribes to three events of the hero, and OnDestroy removes the same
 * three.
 */
#include "battle/variants/SpiderMan.h"

#include "battle/fighters/Character.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

Animator* SpiderMan::animator() const { return character ? character->GetAnimator() : nullptr; }

void SpiderMan::Start() {
    if (!character) character = gameObject()->GetComponent<Character>();
    // Collapse and Update write points 0 and 1, so both points must exist before the first call.
    for (LineRenderer* line : {lineRenderer.get(), lineRenderer2.get()})
        if (line) line->SetPositionCount(2);
    Collapse();
    if (Character* c = character.get()) {
        c->onBeginDash.AddListener(Event<float, Transform*>::Callback::Bind(this, &SpiderMan::OnBeginDash));
        c->onWin.AddListener(Event<>::Callback::Bind(this, &SpiderMan::OnWin));
        c->onDashDone.AddListener(Event<>::Callback::Bind(this, &SpiderMan::OnDashDone));
    }
}

void SpiderMan::OnDestroy() {
    if (Character* c = character.get()) {
        c->onBeginDash.RemoveListener(Event<float, Transform*>::Callback::Bind(this, &SpiderMan::OnBeginDash));
        c->onWin.RemoveListener(Event<>::Callback::Bind(this, &SpiderMan::OnWin));
        c->onDashDone.RemoveListener(Event<>::Callback::Bind(this, &SpiderMan::OnDashDone));
    }
}

// A dash that reports null leaves the lines collapsed, since Update treats a null target as no
// target.
void SpiderMan::OnBeginDash(float, Transform* struck) { targetHit = struck; }
void SpiderMan::OnDashDone() { targetHit = nullptr; }

void SpiderMan::OnWin() {
    targetHit = nullptr;
    Collapse();
}

// Puts both ends of a line on one point, which leaves it no length to draw; the renderers
// themselves stay enabled.
void SpiderMan::Collapse() {
    for (LineRenderer* line : {lineRenderer.get(), lineRenderer2.get()})
        if (line) {
            line->SetPosition(0, Vec3(0.0f));
            line->SetPosition(1, Vec3(0.0f));
        }
}

void SpiderMan::Update() {
    Animator* a = animator();
    if (!targetHit || !a) {
        Collapse();
        return;
    }
    // Read again on each update, so the lines follow a moving target; one standing at height 0 is
    // met at height 1.
    const Vec3 to = targetHit->position() + kTargetLift;
    const std::pair<LineRenderer*, HumanBodyBones> lines[] = {{lineRenderer.get(), HumanBodyBones::RightHand},
                                                              {lineRenderer2.get(), HumanBodyBones::LeftHand}};
    for (const auto& [line, bone] : lines) {
        if (!line) continue;
        Transform* hand = a->GetBoneTransform(bone);
        // A rig without this hand bone starts the line at the component's own position instead.
        line->SetPosition(0, hand ? hand->position() : transform()->position());
        line->SetPosition(1, to);
    }
}
