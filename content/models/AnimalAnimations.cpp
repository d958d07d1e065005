/*
 * Builds three keyframed clips and the one-layer controller that plays them. Clips address parts
 * by name, so the strings here must match the part names that AnimalRig.cpp gives the model.
 * Velocity blends standing into running, while a trigger brings in the dance from whichever state
 * is current. Parts that some species lack, such as wings or front legs, are keyed all the same.
 */
#include "content/models/AnimalAnimations.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace content {

using namespace engine;

namespace {
// Legs hang down: negative x swings them forward. A tail points back: positive x lifts it.
// Wings hang at the sides: the left one lifts with negative z, the right one with positive z.

std::shared_ptr<AnimationClip> Idle() {
    auto c = std::make_shared<AnimationClip>("AnimalIdle", 2.0f);
    c->Scale("Body", 0, Vec3(1.0f)).Scale("Body", 1.0f, Vec3(1.025f, 0.975f, 1.025f));
    c->Rotate("Head", 0, Vec3(0, -8, 0)).Rotate("Head", 1.0f, Vec3(5, 8, 0));
    c->Rotate("Tail", 0, Vec3(0, -18, 0)).Rotate("Tail", 0.5f, Vec3(0, 18, 0));
    c->Rotate("Tail", 1.0f, Vec3(0, -18, 0)).Rotate("Tail", 1.5f, Vec3(0, 18, 0));
    c->Rotate("WingL", 0, Vec3(0)).Rotate("WingL", 1.0f, Vec3(0, 0, -6));
    c->Rotate("WingR", 0, Vec3(0)).Rotate("WingR", 1.0f, Vec3(0, 0, 6));
    // Run swings the legs and lifts Body, so the idle end of the blend needs rest values of its
    // own for them; a single key at 0 gives each one.
    for (const char* leg : {"LegFL", "LegFR", "LegBL", "LegBR"}) c->Rotate(leg, 0, Vec3(0));
    c->Move("Body", 0, Vec3(0));
    return c;
}

// One stride lasts 0.45 s, with the opposite pose at h = 0.225 s. Body rises twice per stride, at
// 0.1125 s and 0.3375 s, midway between the leg extremes, so each half of the stride gets its own
// hop.
std::shared_ptr<AnimationClip> Run() {
    const float len = 0.45f, h = len * 0.5f;
    auto c = std::make_shared<AnimationClip>("AnimalRun", len);
    // Diagonal pairs move together; the two-legged keep only the back pair, which alternate.
    c->Rotate("LegFL", 0, Vec3(-38, 0, 0)).Rotate("LegFL", h, Vec3(38, 0, 0));
    c->Rotate("LegBR", 0, Vec3(-38, 0, 0)).Rotate("LegBR", h, Vec3(38, 0, 0));
    c->Rotate("LegFR", 0, Vec3(38, 0, 0)).Rotate("LegFR", h, Vec3(-38, 0, 0));
    c->Rotate("LegBL", 0, Vec3(38, 0, 0)).Rotate("LegBL", h, Vec3(-38, 0, 0));
    c->Move("Body", 0, Vec3(0)).Move("Body", h * 0.5f, Vec3(0, 0.07f, 0));
    c->Move("Body", h, Vec3(0)).Move("Body", h * 1.5f, Vec3(0, 0.07f, 0));
    c->Rotate("Body", 0, Vec3(-4, 0, 0)).Rotate("Body", h, Vec3(4, 0, 0));
    c->Rotate("Head", 0, Vec3(5, 0, 0)).Rotate("Head", h, Vec3(-5, 0, 0));
    c->Rotate("Tail", 0, Vec3(25, -20, 0)).Rotate("Tail", h, Vec3(25, 20, 0));
    c->Rotate("WingL", 0, Vec3(0, 0, -45)).Rotate("WingL", h, Vec3(0, 0, 5));
    c->Rotate("WingR", 0, Vec3(0, 0, 45)).Rotate("WingR", h, Vec3(0, 0, -5));
    return c;
}

// Two jumps of 0.25 fill the 0.8 s clip, peaking at 0.2 s and 0.6 s. Tail and wings swing twice to
// match, while the body twist and leg kicks take the whole clip and so change side from one jump
// to the next.
std::shared_ptr<AnimationClip> Dance() {
    const float len = 0.8f, h = len * 0.5f;
    auto c = std::make_shared<AnimationClip>("AnimalDance", len);
    c->Move("Body", 0, Vec3(0)).Move("Body", h * 0.5f, Vec3(0, 0.25f, 0));
    c->Move("Body", h, Vec3(0)).Move("Body", h * 1.5f, Vec3(0, 0.25f, 0));
    c->Rotate("Body", 0, Vec3(0, -20, -12)).Rotate("Body", h, Vec3(0, 20, 12));
    c->Rotate("Head", 0, Vec3(0, 0, 15)).Rotate("Head", h, Vec3(0, 0, -15));
    c->Rotate("Tail", 0, Vec3(30, -35, 0)).Rotate("Tail", h * 0.5f, Vec3(30, 35, 0));
    c->Rotate("Tail", h, Vec3(30, -35, 0)).Rotate("Tail", h * 1.5f, Vec3(30, 35, 0));
    c->Rotate("WingL", 0, Vec3(0, 0, -80)).Rotate("WingL", h * 0.5f, Vec3(0, 0, -10));
    c->Rotate("WingL", h, Vec3(0, 0, -80)).Rotate("WingL", h * 1.5f, Vec3(0, 0, -10));
    c->Rotate("WingR", 0, Vec3(0, 0, 80)).Rotate("WingR", h * 0.5f, Vec3(0, 0, 10));
    c->Rotate("WingR", h, Vec3(0, 0, 80)).Rotate("WingR", h * 1.5f, Vec3(0, 0, 10));
    c->Rotate("LegFL", 0, Vec3(-60, 0, 0)).Rotate("LegFL", h, Vec3(0));
    c->Rotate("LegFR", 0, Vec3(0)).Rotate("LegFR", h, Vec3(-60, 0, 0));
    c->Rotate("LegBL", 0, Vec3(0)).Rotate("LegBL", h, Vec3(-20, 0, 0));
    c->Rotate("LegBR", 0, Vec3(-20, 0, 0)).Rotate("LegBR", h, Vec3(0));
    return c;
}
} // namespace

const std::shared_ptr<AnimatorController>& AnimalAnimations::Controller() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Animal");
        c->AddParameter("Velocity", AnimatorParameterType::Float);
        c->AddParameter("Dance", AnimatorParameterType::Trigger);
        c->AddParameter("Run", AnimatorParameterType::Bool);
        int base = c->AddLayer("Base");
        c->AddBlendState(base, "Move", "Velocity", {{Idle(), 0.0f}, {Run(), 1.0f}});
        c->AddState(base, "Dance", Dance());
        // Dance has one way out, the Velocity test below. An animal at Velocity 0 keeps dancing,
        // and if the trigger fires while Velocity is above 0.1 the exit condition already holds.
        c->AddAnyStateTransition(base, "Dance", 0.2f).If("Dance");
        c->AddTransition(base, "Dance", "Move", 0.2f).Greater("Velocity", 0.1f);
        return c;
    }();
    return controller;
}

} // namespace content
