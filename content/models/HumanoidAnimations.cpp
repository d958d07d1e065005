/*
 * Writes the humanoid's motion in code: small functions key bone offsets into clips, and one
 * animator controller ties those clips together. The clips are made once, on the first lookup, and
 * stored by name; Controller then fetches them by that name and is itself built once and shared.
 * Clips that return to Idle mostly start and end at the neutral pose, which keeps the blends
 * short. Some clips also fire named events at the moment a blow or effect lands. Names are the
 * link throughout, so a clip, its state and the parameters that callers set must agree on
 * spelling.
 */
#include "content/models/HumanoidAnimations.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

#include <map>

namespace content {

using namespace engine;
using Clip = std::shared_ptr<AnimationClip>;

namespace {
// Offsets from the rest pose, degrees. Hanging limbs swing forward with negative x; the torso and
// head lean forward with positive x; the left arm lifts sideways with negative z, the right with positive.

/// Both sides at once: x and y as given, z mirrored for the right side.
void Pair(AnimationClip& c, const char* limb, float t, const Vec3& left) {
    // The right side gets both y and z negated: (70, 0, -25) on the left becomes (70, 0, 25) on
    // the right, lifting both arms outward.
    c.Rotate(std::string("Left") + limb, t, left);
    c.Rotate(std::string("Right") + limb, t, Vec3(left.x, -left.y, -left.z));
}

/// Every bone a clip may move, at rest, at time t (so a pose returns to neutral there).
void Neutral(AnimationClip& c, float t) {
    // Covers rotations of twelve bones and the hip offset. Hands are not included, so a clip that
    // moves one must bring it back itself.
    for (const char* b : {"Spine", "Chest", "Head", "Hips"}) c.Rotate(b, t, Vec3(0));
    for (const char* b : {"UpperArm", "LowerArm", "UpperLeg", "LowerLeg"}) Pair(c, b, t, Vec3(0));
    c.Move("Hips", t, Vec3(0));
}

Clip Idle() {
    // Loops, as clips here do unless false is passed. Keys stop at 1 s of 2, so the second half
    // relies on the loop leading back to the first key.
    auto c = std::make_shared<AnimationClip>("Idle", 2.0f);
    c->Rotate("Spine", 0, Vec3(0)).Rotate("Spine", 1, Vec3(2.5f, 0, 0));
    c->Rotate("Head", 0, Vec3(0, -4, 0)).Rotate("Head", 1, Vec3(-2, 4, 0));
    Pair(*c, "UpperArm", 0, Vec3(0, 0, 0));
    Pair(*c, "UpperArm", 1, Vec3(0, 0, -4));
    Pair(*c, "LowerArm", 0, Vec3(-10, 0, 0));
    c->Move("Hips", 0, Vec3(0)).Move("Hips", 1, Vec3(0, -0.015f, 0));
    // The mage's cue to cast, once per idle breath.
    c->AddEvent(1.5f, "OnFoor");
    return c;
}

// Keys one stride as two mirrored halves. With amp 45 the left thigh goes from -45 (forward) to 45
// (back) while the right goes from 40.5 to -40.5. The trailing leg bends its knee by amp * 1.6,
// here 72, and the leading one by 15. Only legs and hip height are touched, so callers can add
// arms and torso freely.
void RunLegs(AnimationClip& c, float len, float amp, float lift) {
    for (int half = 0; half < 2; ++half) {
        float t = half * len * 0.5f;
        float s = half == 0 ? 1.0f : -1.0f;
        c.Rotate("LeftUpperLeg", t, Vec3(-amp * s, 0, 0));
        c.Rotate("RightUpperLeg", t, Vec3(amp * s * 0.9f, 0, 0));
        c.Rotate("LeftLowerLeg", t, Vec3(half == 0 ? 15 : amp * 1.6f, 0, 0));
        c.Rotate("RightLowerLeg", t, Vec3(half == 0 ? amp * 1.6f : 15, 0, 0));
        c.Move("Hips", t, Vec3(0));
        // Rises a quarter of the cycle after each contact, giving two bounces per stride: at 0.125
        // s and 0.375 s when len is 0.5.
        c.Move("Hips", t + len * 0.25f, Vec3(0, lift, 0));
    }
}

Clip Run() {
    const float len = 0.5f;
    auto c = std::make_shared<AnimationClip>("Run", len);
    RunLegs(*c, len, 45, 0.05f);
    // Arms oppose the legs: at time 0 the left arm is back while the left thigh is forward.
    c->Rotate("LeftUpperArm", 0, Vec3(40, 0, 0)).Rotate("LeftUpperArm", len / 2, Vec3(-40, 0, 0));
    c->Rotate("RightUpperArm", 0, Vec3(-40, 0, 0)).Rotate("RightUpperArm", len / 2, Vec3(40, 0, 0));
    Pair(*c, "LowerArm", 0, Vec3(-70, 0, 0));
    // Hips and chest twist in opposite directions by the same 8 degrees, so the shoulders stay
    // square to the front.
    c->Rotate("Hips", 0, Vec3(0, -8, 0)).Rotate("Hips", len / 2, Vec3(0, 8, 0));
    c->Rotate("Spine", 0, Vec3(10, 0, 0));
    c->Rotate("Chest", 0, Vec3(0, 8, 0)).Rotate("Chest", len / 2, Vec3(0, -8, 0));
    // Offsets most of the spine's 10-degree lean so the face stays level.
    c->Rotate("Head", 0, Vec3(-8, 0, 0));
    return c;
}

// Keys a whole flying pose at time t, so Fly and StopFly share one shape. Flutter adds to the
// sideways lift of both arms: 8 turns the left arm's z from -25 to -33.
void FlyPose(AnimationClip& c, float t, float flutter) {
    c.Rotate("Spine", t, Vec3(30, 0, 0));
    c.Rotate("Chest", t, Vec3(10, 0, 0));
    // Spine and chest lean 40 degrees together; -32 here leaves the face tilted only 8.
    c.Rotate("Head", t, Vec3(-32, 0, 0));
    Pair(c, "UpperArm", t, Vec3(70, 0, -25 - flutter));
    Pair(c, "LowerArm", t, Vec3(-10, 0, 0));
    c.Rotate("LeftUpperLeg", t, Vec3(35, 0, 0));
    c.Rotate("RightUpperLeg", t, Vec3(48, 0, 0));
    Pair(c, "LowerLeg", t, Vec3(35, 0, 0));
    c.Move("Hips", t, Vec3(0, 0.12f, 0));
}

Clip Fly() {
    auto c = std::make_shared<AnimationClip>("Fly", 0.4f);
    FlyPose(*c, 0.0f, 0);
    FlyPose(*c, 0.2f, 8);
    return c;
}

Clip StopFly() {
    auto c = std::make_shared<AnimationClip>("StopFly", 0.4f, false);
    // Starts from the pose Fly starts with, so the landing continues the flight without a jump.
    FlyPose(*c, 0.0f, 0);
    // The landing crouch. Chest and lower arms have no key here and ease straight from flight to
    // neutral.
    c->Move("Hips", 0.15f, Vec3(0, -0.14f, 0));
    Pair(*c, "UpperLeg", 0.15f, Vec3(-45, 0, 0));
    Pair(*c, "LowerLeg", 0.15f, Vec3(80, 0, 0));
    c->Rotate("Spine", 0.15f, Vec3(22, 0, 0));
    c->Rotate("Head", 0.15f, Vec3(-15, 0, 0));
    Pair(*c, "UpperArm", 0.15f, Vec3(-10, 0, -45));
    Neutral(*c, 0.4f);
    return c;
}

Clip Hit() {
    auto c = std::make_shared<AnimationClip>("Hit", 0.45f, false);
    Neutral(*c, 0.0f);
    // The recoil takes 0.08 s and the recovery the remaining 0.37 s, so the blow reads as sudden.
    // The legs have no key here and stay at rest.
    c->Rotate("Spine", 0.08f, Vec3(-18, 0, 0)).Rotate("Chest", 0.08f, Vec3(-12, 8, 0));
    c->Rotate("Head", 0.08f, Vec3(-22, 0, 6));
    Pair(*c, "UpperArm", 0.08f, Vec3(-20, 0, -55));
    c->Move("Hips", 0.08f, Vec3(0, 0.03f, -0.09f));
    Neutral(*c, 0.45f);
    return c;
}

Clip Dance() {
    auto c = std::make_shared<AnimationClip>("Dance", 1.0f);
    // The hips go side to side once per loop but lift twice, at 0.25 and 0.75, passing the centre
    // at the top.
    c->Move("Hips", 0, Vec3(-0.06f, 0, 0)).Move("Hips", 0.25f, Vec3(0, 0.08f, 0));
    c->Move("Hips", 0.5f, Vec3(0.06f, 0, 0)).Move("Hips", 0.75f, Vec3(0, 0.08f, 0));
    c->Rotate("Hips", 0, Vec3(0, -15, 0)).Rotate("Hips", 0.5f, Vec3(0, 15, 0));
    // The arms trade places: the left is high at 0 and the right at 0.5, each with the other's
    // pose mirrored.
    c->Rotate("LeftUpperArm", 0, Vec3(0, 0, -150)).Rotate("LeftUpperArm", 0.5f, Vec3(-20, 0, -110));
    c->Rotate("RightUpperArm", 0, Vec3(-20, 0, 110)).Rotate("RightUpperArm", 0.5f, Vec3(0, 0, 150));
    c->Rotate("LeftLowerArm", 0, Vec3(0, 0, -25)).Rotate("LeftLowerArm", 0.25f, Vec3(0, 0, 20));
    c->Rotate("RightLowerArm", 0.25f, Vec3(0, 0, -20)).Rotate("RightLowerArm", 0.5f, Vec3(0, 0, 25));
    c->Rotate("Head", 0, Vec3(0, 0, 10)).Rotate("Head", 0.5f, Vec3(0, 0, -10));
    c->Rotate("LeftUpperLeg", 0, Vec3(-25, 0, 0)).Rotate("LeftUpperLeg", 0.5f, Vec3(0));
    c->Rotate("RightUpperLeg", 0, Vec3(0)).Rotate("RightUpperLeg", 0.5f, Vec3(-25, 0, 0));
    c->Rotate("LeftLowerLeg", 0, Vec3(30, 0, 0)).Rotate("LeftLowerLeg", 0.5f, Vec3(0));
    c->Rotate("RightLowerLeg", 0, Vec3(0)).Rotate("RightLowerLeg", 0.5f, Vec3(30, 0, 0));
    return c;
}

Clip PowerUp() {
    auto c = std::make_shared<AnimationClip>("PowerUp", 1.1f, false);
    Neutral(*c, 0.0f);
    c->Move("Hips", 0.3f, Vec3(0, -0.15f, 0));
    Pair(*c, "UpperLeg", 0.3f, Vec3(-45, 0, 0));
    Pair(*c, "LowerLeg", 0.3f, Vec3(80, 0, 0));
    c->Rotate("Spine", 0.3f, Vec3(20, 0, 0));
    Pair(*c, "UpperArm", 0.3f, Vec3(30, 0, -30));
    // Identical keys at both times hold the leap with raised arms for a quarter of a second; a
    // single key would start falling at once.
    for (float t : {0.6f, 0.85f}) {
        c->Move("Hips", t, Vec3(0, 0.22f, 0));
        Pair(*c, "UpperLeg", t, Vec3(0));
        Pair(*c, "LowerLeg", t, Vec3(10, 0, 0));
        c->Rotate("Spine", t, Vec3(-10, 0, 0));
        c->Rotate("Head", t, Vec3(-20, 0, 0));
        Pair(*c, "UpperArm", t, Vec3(0, 0, -165));
    }
    // Fires as the hips and arms reach the top of the leap.
    c->AddEvent(0.6f, "PowerUp");
    Neutral(*c, 1.1f);
    return c;
}

// Ids 1 to 3 have their own motion and every other id gets the thrust. The id also goes into the
// clip name and the event, so a listener can tell which attack landed.
Clip WeaponAttack(int id) {
    std::string name = "WeaponAttack" + std::to_string(id);
    switch (id) {
    case 1: { // side slash
        auto c = std::make_shared<AnimationClip>(name, 0.55f, false);
        Neutral(*c, 0.0f);
        c->Rotate("Chest", 0.15f, Vec3(0, -45, 0)).Rotate("RightUpperArm", 0.15f, Vec3(-20, 0, 100));
        c->Rotate("RightLowerArm", 0.15f, Vec3(-40, 0, 0));
        c->Rotate("Chest", 0.28f, Vec3(0, 45, 0)).Rotate("RightUpperArm", 0.28f, Vec3(-90, -40, 70));
        c->Rotate("RightLowerArm", 0.28f, Vec3(-10, 0, 0));
        // Shares its time with the strike key above; move both together or the hit will not match
        // the swing.
        c->AddEvent(0.28f, "OnAttack", id);
        Neutral(*c, 0.55f);
        return c;
    }
    case 2: { // overhead smash
        auto c = std::make_shared<AnimationClip>(name, 0.6f, false);
        Neutral(*c, 0.0f);
        c->Rotate("RightUpperArm", 0.2f, Vec3(-170, 0, 0)).Rotate("LeftUpperArm", 0.2f, Vec3(-150, 0, 0));
        c->Rotate("Spine", 0.2f, Vec3(-10, 0, 0));
        // The arms drop from -170 and -150 to about -55 within 0.12 s, with the hips dipping to
        // add weight.
        c->Rotate("RightUpperArm", 0.32f, Vec3(-60, 0, 0)).Rotate("LeftUpperArm", 0.32f, Vec3(-50, 0, 0));
        c->Rotate("Spine", 0.32f, Vec3(25, 0, 0)).Move("Hips", 0.32f, Vec3(0, -0.08f, 0));
        c->AddEvent(0.32f, "OnAttack", id);
        Neutral(*c, 0.6f);
        return c;
    }
    case 3: { // spin
        auto c = std::make_shared<AnimationClip>(name, 0.6f, false);
        Neutral(*c, 0.0f);
        // Turns in steps of 120 degrees, below half a turn, so the direction between keys stays
        // clear. The full 360 is reached at 0.45 s.
        for (int k = 1; k <= 3; ++k) c->Rotate("Hips", 0.15f * k, Vec3(0, 120.0f * k, 0));
        // Holds 360, the same facing as 0. Ending on Neutral would key the hips at 0 and could
        // unwind the spin, so only the arms are reset below.
        c->Rotate("Hips", 0.6f, Vec3(0, 360, 0));
        Pair(*c, "UpperArm", 0.1f, Vec3(0, 0, -85));
        Pair(*c, "UpperArm", 0.45f, Vec3(0, 0, -85));
        c->AddEvent(0.3f, "OnAttack", id);
        Pair(*c, "UpperArm", 0.6f, Vec3(0));
        return c;
    }
    default: { // thrust
        auto c = std::make_shared<AnimationClip>(name, 0.45f, false);
        Neutral(*c, 0.0f);
        c->Rotate("RightUpperArm", 0.12f, Vec3(30, 0, 10)).Rotate("RightLowerArm", 0.12f, Vec3(-90, 0, 0));
        c->Rotate("Chest", 0.12f, Vec3(0, -25, 0));
        c->Rotate("RightUpperArm", 0.22f, Vec3(-95, 0, 0)).Rotate("RightLowerArm", 0.22f, Vec3(0));
        c->Rotate("Chest", 0.22f, Vec3(0, 20, 0)).Rotate("Spine", 0.22f, Vec3(15, 0, 0));
        c->AddEvent(0.22f, "OnAttack", id);
        Neutral(*c, 0.45f);
        return c;
    }
    }
}

// The shield-carrying pose of left arm and spine; push drives it back. A push of 35 takes the
// upper arm from -75 to -40 and the spine from 8 to -6.
void ShieldArm(AnimationClip& c, float t, float push) {
    c.Rotate("LeftUpperArm", t, Vec3(-75 + push, 0, 25));
    c.Rotate("LeftLowerArm", t, Vec3(-20, 0, 35));
    c.Rotate("Spine", t, Vec3(8 - push * 0.4f, 0, 0));
}

Clip ShieldBlock() {
    auto c = std::make_shared<AnimationClip>("ShieldBlock", 1.2f);
    for (float t : {0.0f, 0.6f}) {
        ShieldArm(*c, t, 0);
        // Sinks from -0.05 to -0.07 and back for a slow breathing motion behind the shield.
        c->Move("Hips", t, Vec3(0, t > 0 ? -0.07f : -0.05f, 0));
        Pair(*c, "UpperLeg", t, Vec3(-12, 0, -6));
        Pair(*c, "LowerLeg", t, Vec3(18, 0, 0));
    }
    return c;
}

Clip ShieldWalk() {
    const float len = 0.6f;
    auto c = std::make_shared<AnimationClip>("ShieldWalk", len);
    // Reuses the run's legs with a shorter swing and slower cycle. The shield arm stays fixed, so
    // only the right arm swings against its leg.
    RunLegs(*c, len, 25, 0.03f);
    ShieldArm(*c, 0, 0);
    c->Rotate("RightUpperArm", 0, Vec3(-20, 0, 0)).Rotate("RightUpperArm", len / 2, Vec3(20, 0, 0));
    return c;
}

Clip ShieldImpact() {
    auto c = std::make_shared<AnimationClip>("ShieldImpact", 0.35f, false);
    ShieldArm(*c, 0.0f, 0);
    ShieldArm(*c, 0.08f, 35);
    c->Move("Hips", 0.0f, Vec3(0, -0.05f, 0)).Move("Hips", 0.08f, Vec3(0, -0.05f, -0.08f));
    // Returns to push 0 and hips at -0.05, the first pose of ShieldBlock, which the controller
    // goes to next.
    ShieldArm(*c, 0.35f, 0);
    c->Move("Hips", 0.35f, Vec3(0, -0.05f, 0));
    return c;
}

Clip MageAttack() {
    auto c = std::make_shared<AnimationClip>("MageAttack", 0.8f, false);
    Neutral(*c, 0.0f);
    Pair(*c, "UpperArm", 0.3f, Vec3(-110, 0, -10));
    Pair(*c, "LowerArm", 0.3f, Vec3(-30, 0, 0));
    c->Rotate("Spine", 0.3f, Vec3(-8, 0, 0)).Rotate("Head", 0.3f, Vec3(-10, 0, 0));
    // The arms come down from -110 to -85 and straighten while the spine tips forward, and the
    // cast event fires on that same key.
    Pair(*c, "UpperArm", 0.45f, Vec3(-85, 0, -5));
    Pair(*c, "LowerArm", 0.45f, Vec3(0));
    c->Rotate("Spine", 0.45f, Vec3(15, 0, 0));
    c->AddEvent(0.45f, "OnAttack");
    Neutral(*c, 0.8f);
    return c;
}

// Only head and hips have a second key; arms, legs and chest hold their single one for the whole
// loop.
Clip Outfit() {
    auto c = std::make_shared<AnimationClip>("Outfit", 2.0f);
    // Hands on hips, chest out, a slow proud sway.
    Pair(*c, "UpperArm", 0, Vec3(10, 0, -42));
    Pair(*c, "LowerArm", 0, Vec3(-20, 0, 105));
    Pair(*c, "UpperLeg", 0, Vec3(0, 0, -6));
    c->Rotate("Chest", 0, Vec3(-5, 0, 0));
    c->Rotate("Head", 0, Vec3(-4, -12, 5)).Rotate("Head", 1, Vec3(-4, 12, -5));
    c->Rotate("Hips", 0, Vec3(0, -10, 0)).Rotate("Hips", 1, Vec3(0, 10, 0));
    return c;
}

// Keys just the three bones listed for the controller's Weapon layer, so it can lie over any base
// motion.
Clip WeaponHold() {
    auto c = std::make_shared<AnimationClip>("WeaponHold", 1.0f);
    c->Rotate("RightUpperArm", 0, Vec3(-25, 0, 10)).Rotate("RightLowerArm", 0, Vec3(-70, 0, 0));
    c->Rotate("RightHand", 0, Vec3(0));
    return c;
}

// Filled on the first call and kept for the rest of the run. Entries are keyed by each clip's own
// name, so a second clip with the same name would replace the first.
std::map<std::string, Clip>& Library() {
    static std::map<std::string, Clip> clips = [] {
        std::map<std::string, Clip> m;
        for (Clip c : {Idle(), Run(), Fly(), StopFly(), Hit(), Dance(), PowerUp(), ShieldBlock(), ShieldWalk(),
                       ShieldImpact(), MageAttack(), Outfit(), WeaponHold()})
            m[c->name()] = c;
        for (int i = 1; i <= HumanoidAnimations::kWeaponAttacks; ++i) {
            Clip c = WeaponAttack(i);
            m[c->name()] = c;
        }
        return m;
    }();
    return clips;
}
} // namespace

// Returns the shared clip itself, so a change to it reaches every user. An unknown name logs a
// warning and gives null.
std::shared_ptr<AnimationClip> HumanoidAnimations::Clip(const std::string& name) {
    auto& lib = Library();
    auto it = lib.find(name);
    if (it == lib.end()) {
        Log::Warning("no humanoid clip \"{}\"", name);
        return nullptr;
    }
    return it->second;
}

const std::shared_ptr<AnimatorController>& HumanoidAnimations::Controller() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        using T = AnimatorParameterType;
        auto c = std::make_shared<AnimatorController>("Humanoid");
        c->AddParameter("Run", T::Bool);
        c->AddParameter("Fly", T::Trigger);
        // A Bool, unlike the Fly trigger: left true, it would end the next flight as soon as Fly
        // begins.
        c->AddParameter("StopFly", T::Bool);
        c->AddParameter("Hit", T::Trigger);
        c->AddParameter("Dance", T::Trigger);
        c->AddParameter("WeaponAttack", T::Trigger);
        c->AddParameter("WeaponAttackInt", T::Int);
        c->AddParameter("PowerUp", T::Trigger);
        c->AddParameter("Shield", T::Trigger);
        c->AddParameter("HasShield", T::Bool);
        c->AddParameter("ShieldBlock", T::Bool);
        c->AddParameter("ShieldImpact", T::Trigger);
        c->AddParameter("MageAttack", T::Trigger);
        c->AddParameter("Outfit", T::Trigger);

        const int base = c->AddLayer("Base");
        // States take their clips' names. Inside this class Clip means the lookup method, which
        // hides the pointer alias declared at the top.
        for (const char* s : {"Idle", "Run", "Fly", "StopFly", "Hit", "Dance", "PowerUp", "MageAttack", "ShieldBlock",
                              "ShieldWalk", "ShieldImpact", "Outfit"})
            c->AddState(base, s, Clip(s));
        c->AddTransition(base, "Idle", "Run", 0.12f).If("Run");
        c->AddTransition(base, "Run", "Idle", 0.15f).IfNot("Run");
        c->AddAnyStateTransition(base, "Fly", 0.08f).If("Fly");
        c->AddTransition(base, "Fly", "StopFly", 0.1f).If("StopFly");
        c->AddTransition(base, "StopFly", "Idle", 0.15f).ExitTime(1.0f);
        // ToSelf lets a new hit restart the flinch while one is still playing.
        c->AddAnyStateTransition(base, "Hit", 0.05f).If("Hit").ToSelf();
        c->AddTransition(base, "Hit", "Idle", 0.15f).ExitTime(0.95f);
        // Dance has no transition of its own back to Idle, and neither has Outfit. Both loop until
        // an any-state move such as Hit takes over, so setting Run alone does not end them.
        c->AddAnyStateTransition(base, "Dance", 0.2f).If("Dance");
        c->AddAnyStateTransition(base, "PowerUp", 0.1f).If("PowerUp");
        c->AddTransition(base, "PowerUp", "Idle", 0.2f).ExitTime(1.0f);
        for (int i = 1; i <= kWeaponAttacks; ++i) {
            std::string n = "WeaponAttack" + std::to_string(i);
            c->AddState(base, n, Clip(n));
            // Needs the trigger and a matching number together, so WeaponAttackInt has to be set
            // as well; 0 matches no attack.
            c->AddAnyStateTransition(base, n, 0.05f).If("WeaponAttack").Equals("WeaponAttackInt", i).ToSelf();
            c->AddTransition(base, n, "Idle", 0.15f).ExitTime(0.95f);
        }
        c->AddAnyStateTransition(base, "MageAttack", 0.08f).If("MageAttack").ToSelf();
        c->AddTransition(base, "MageAttack", "Idle", 0.15f).ExitTime(0.95f);
        // Shield bearers: block while standing, walk behind the shield, flinch on impacts.
        c->AddAnyStateTransition(base, "ShieldBlock", 0.1f).If("Shield");
        // With both HasShield and Run set, leaving Idle through either Run or ShieldBlock ends in
        // ShieldWalk.
        c->AddTransition(base, "Idle", "ShieldBlock", 0.15f).If("HasShield");
        c->AddTransition(base, "Run", "ShieldWalk", 0.15f).If("HasShield");
        c->AddTransition(base, "ShieldBlock", "ShieldWalk", 0.12f).If("Run");
        c->AddTransition(base, "ShieldWalk", "ShieldBlock", 0.12f).IfNot("Run");
        // Also catches a Shield trigger fired without HasShield: the block begins and then falls
        // back to Idle.
        c->AddTransition(base, "ShieldBlock", "Idle", 0.15f).IfNot("HasShield");
        c->AddTransition(base, "ShieldWalk", "Run", 0.15f).IfNot("HasShield");
        c->AddAnyStateTransition(base, "ShieldImpact", 0.04f).If("ShieldImpact").ToSelf();
        // Goes to the block even when moving; if Run is still set, the transition above carries on
        // to ShieldWalk.
        c->AddTransition(base, "ShieldImpact", "ShieldBlock", 0.1f).ExitTime(1.0f);
        c->AddAnyStateTransition(base, "Outfit", 0.15f).If("Outfit");

        // Starts at weight 0, so the hold has no effect until a caller raises it. Added second, it
        // has index 1, which callers pass to SetLayerWeight.
        const int weapon = c->AddLayer("Weapon", 0.0f, {"RightUpperArm", "RightLowerArm", "RightHand"});
        c->AddState(weapon, "Hold", Clip("WeaponHold"));
        return c;
    }();
    return controller;
}

} // namespace content
