/*
 * Steps a repeating cycle on a timer, turning one counter into animator parameters for the hero
 * and the animals, plus a particle burst timed with the hero's power-up; empty references are
 * skipped.
 */
#include "content/models/DemoDirector.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace content {

using namespace engine;

void DemoDirector::Update() {
    clock_ += Time::deltaTime();
    if (clock_ < interval) return;
    // Subtracting keeps the overshoot, so 2.52 s leaves 0.02 s towards the next step; at most one
    // step runs per frame.
    clock_ -= interval;
    ++step_;
    if (Animator* h = hero.get()) {
        switch (step_ % 6) {
        case 0: h->SetTrigger("Dance"); break;
        case 1:
            // Steps 1, 7, 13 and 19 give attacks 1 to 4, and step 25 returns to 1.
            h->SetInteger("WeaponAttackInt", 1 + (step_ / 6) % 4);
            h->SetTrigger("WeaponAttack");
            break;
        case 2: h->SetTrigger("PowerUp"); break;
        case 3: h->SetBool("Run", true); break;
        case 4:
            // Cleared with the hit, or the Idle that follows Hit would go back to Run.
            h->SetBool("Run", false);
            h->SetTrigger("Hit");
            break;
        default: h->SetTrigger("Outfit"); break;
        }
    }
    if (ParticleSystem* p = burst.get(); p && step_ % 6 == 2) p->Play();
    for (size_t i = 0; i < animals.size(); ++i) {
        Animator* a = animals[i].get();
        if (!a) continue;
        int phase = static_cast<int>((static_cast<size_t>(step_) + i) % 3);
        if (phase == 0) a->SetFloat("Velocity", 1.0f);
        else if (phase == 1) {
            a->SetFloat("Velocity", 0.0f);
            a->SetTrigger("Dance");
        } else {
            a->SetFloat("Velocity", 0.0f);
        }
    }
}

} // namespace content
