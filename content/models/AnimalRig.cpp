/*
 * Turns an AnimalLook into a hierarchy of simple parts driven by an Animator. Build creates a
 * scaled root with a Body part under it and hangs head, tail, legs and wings from Body, so a hop
 * or twist of Body carries the whole animal. The hanging parts are modelled around the joint they
 * turn on, and their names are the link to the clips in AnimalAnimations.cpp. Mesh keys differ
 * between looks only by the look's name, so different shapes need different names.
 */
#include "content/models/AnimalRig.h"

#include "content/models/AnimalAnimations.h"
#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

#include <cmath>

namespace content {

using namespace engine;
using K = ModelKit;

namespace {
constexpr float kPi = 3.14159265f;

/// A small deterministic hash in [0, 1) for pattern placement.
float Hash(int i, int salt) {
    // Unsigned arithmetic wraps by definition, so the pattern is the same on each run. The salt
    // separates the sequences: spots use 1 and 2, patches 3 and 4, the coat 5 to 7. Sharing a salt
    // would tie two coordinates together.
    uint32_t h = static_cast<uint32_t>(i) * 747796405u + static_cast<uint32_t>(salt) * 2891336453u;
    h = (h ^ (h >> 16)) * 0x45d9f3bu;
    h ^= h >> 16;
    // The largest result is 65535 / 65536, so 1 is never reached.
    return static_cast<float>(h & 0xffffu) / 65536.0f;
}

// The base sphere has radius 0.5, so size is the blob's full width, height and length.
void Blob(MeshBuilder& b, const Vec3& at, const Vec3& size) {
    K::Placed(b, at, QuatIdentity, size)->AddIcosphere(0.5f, 1);
}

bool Upright(const AnimalLook& l) { return l.legCount == 2; }

// Paints the body around its own centre. Later layers poke out slightly through the earlier ones,
// which is what makes them visible.
void BodyMesh(MeshBuilder& b, const AnimalLook& l) {
    const Vec3 s = l.bodySize;
    // Taking the smallest side keeps the radius within half of each side at the top roundness of
    // 0.5. For the pig it is 0.45 * 0.62 = 0.279.
    const float r = l.roundness * std::min({s.x, s.y, s.z});
    b.SetColor(l.body);
    b.AddRoundedBox(s, r, 2);
    if (l.pattern == PatternStyle::Belly || l.belly != l.body) {
        b.SetColor(l.belly);
        // The belly box is smaller than the body and shows where its offset pushes it out.
        // Upright, its front reaches 0.12 + 0.4 = 0.52 of the length against the body's 0.5; on
        // four legs its underside reaches 0.52 of the height in the same way.
        if (Upright(l))
            K::Placed(b, Vec3(0, -s.y * 0.05f, s.z * 0.12f))
                ->AddRoundedBox(Vec3(s.x * 0.78f, s.y * 0.8f, s.z * 0.8f), r * 0.8f, 2);
        else
            K::Placed(b, Vec3(0, -s.y * 0.12f, 0.0f))
                ->AddRoundedBox(Vec3(s.x * 0.8f, s.y * 0.8f, s.z * 0.9f), r * 0.8f, 2);
    }
    b.SetColor(l.accent);
    switch (l.pattern) {
    case PatternStyle::Stripes:
        for (int i = 0; i < 4; ++i) {
            // Stripes stand at -0.32, -0.12, 0.08 and 0.28 of the length. Each slab rises to 0.04
            // + 0.48 = 0.52 of the height but ends at -0.44 below, so it shows on the back and
            // sides and not underneath.
            float z = -s.z * 0.32f + s.z * 0.2f * i;
            K::Placed(b, Vec3(0, s.y * 0.04f, z))
                ->AddRoundedBox(Vec3(s.x * 1.03f, s.y * 0.96f, 0.06f), r * 1.02f, 2);
        }
        break;
    case PatternStyle::Spots:
        for (int i = 0; i < 7; ++i) {
            // The angle runs from -90 to 90 degrees across the back: at 0 the spot lies on top, at
            // 0.45 of the height, and towards either end it drops to 0.25 at the flank.
            float a = Hash(i, 1) * kPi - kPi * 0.5f;
            Vec3 at(std::sin(a) * s.x * 0.48f, s.y * (0.25f + 0.2f * std::cos(a)), (Hash(i, 2) - 0.5f) * s.z * 0.7f);
            Blob(b, at, Vec3(0.14f, 0.07f, 0.14f));
        }
        break;
    case PatternStyle::Patches:
        for (int i = 0; i < (l.eyePatches ? 1 : 4); ++i) {
            if (l.eyePatches) {
                // A dark band over the shoulders.
                K::Placed(b, Vec3(0, 0.01f, s.z * 0.18f))
                    ->AddRoundedBox(Vec3(s.x * 1.03f, s.y * 1.02f, s.z * 0.3f), r * 1.02f, 2);
                // Leaves the for loop; the break after the loop ends the case.
                break;
            }
            float side = i % 2 == 0 ? -1.0f : 1.0f;
            // Centres sit just inside the flank so that the blob bulges out a little. On the cow,
            // 0.46 * 0.85 = 0.391 plus half the blob's 0.12 passes the side at 0.425 by 0.026.
            Vec3 at(side * s.x * 0.46f, s.y * (Hash(i, 3) * 0.3f), (Hash(i, 4) - 0.5f) * s.z * 0.7f);
            Blob(b, at, Vec3(0.12f, 0.28f, 0.3f));
        }
        break;
    case PatternStyle::None:
    case PatternStyle::Belly: break;
    }
    if (l.fluffy) {
        // The coat goes over the pattern in the body colour. Its centres lie between 0.1 and 0.45
        // of the height, which keeps the bumps to the upper part of the body.
        b.SetColor(l.body);
        for (int i = 0; i < 14; ++i) {
            float a = Hash(i, 5) * 2 * kPi;
            Vec3 at(std::cos(a) * s.x * 0.42f, s.y * (0.1f + 0.35f * Hash(i, 6)), (Hash(i, 7) - 0.5f) * s.z * 0.8f);
            Blob(b, at, Vec3(0.3f));
        }
    }
}

// Stacks thin plates outwards from the face so that no two fronts coincide: patch, eye and shine
// end 0.02, 0.035 and 0.05 beyond frontZ.
void Eyes(MeshBuilder& b, float hs, float frontZ, const AnimalLook& l) {
    for (float side : {-1.0f, 1.0f}) {
        if (l.eyePatches) {
            b.SetColor(l.accent);
            K::Placed(b, Vec3(side * hs * 0.22f, hs * 0.5f, frontZ - 0.005f),
                      Quaternion::Euler(0, 0, side * 25))
                ->AddRoundedBox(Vec3(hs * 0.26f, hs * 0.32f, 0.05f), 0.03f, 1);
        }
        b.SetColor(Palette::eye);
        K::Placed(b, Vec3(side * hs * 0.22f, hs * 0.5f, frontZ + 0.01f))
            ->AddRoundedBox(Vec3(hs * 0.15f, hs * 0.2f, 0.05f), 0.02f, 1);
        b.SetColor(Palette::eyeShine);
        // The small x shift is not multiplied by side, so both highlights fall on the same side of
        // their eyes, as from one light.
        K::Placed(b, Vec3(side * hs * 0.22f + hs * 0.03f, hs * 0.56f, frontZ + 0.04f))
            ->AddBox(Vec3(hs * 0.05f, hs * 0.06f, 0.02f));
    }
}

void Ears(MeshBuilder& b, float hs, const AnimalLook& l) {
    const float top = hs * 0.85f;
    for (float side : {-1.0f, 1.0f}) {
        switch (l.ears) {
        case EarStyle::None: break;
        case EarStyle::Pointy:
            b.SetColor(l.body);
            K::Placed(b, Vec3(side * hs * 0.3f, top + hs * 0.1f, hs * 0.2f),
                      Quaternion::Euler(-8, 0, -side * 14))
                ->AddCone(hs * 0.17f, hs * 0.34f, 4);
            b.SetColor(l.accent);
            K::Placed(b, Vec3(side * hs * 0.3f, top + hs * 0.25f, hs * 0.21f),
                      Quaternion::Euler(-8, 0, -side * 14))
                ->AddCone(hs * 0.06f, hs * 0.08f, 4);
            break;
        case EarStyle::Round:
            // Accent ears need both panda markings; a hybrid with the eye rings but another
            // pattern gets ears in the body colour.
            b.SetColor(l.pattern == PatternStyle::Patches && l.eyePatches ? l.accent : l.body);
            K::Placed(b, Vec3(side * hs * 0.36f, top, hs * 0.2f), QuatIdentity, Vec3(1.0f, 1.0f, 0.45f))
                ->AddIcosphere(hs * 0.16f, 1);
            break;
        case EarStyle::Long:
            b.SetColor(l.body);
            K::Placed(b, Vec3(side * hs * 0.18f, top + hs * 0.38f, hs * 0.15f),
                      Quaternion::Euler(-10, 0, -side * 8), Vec3(1.0f, 1.0f, 0.5f))
                ->AddCapsule(hs * 0.11f, hs * 0.8f, 6, 2);
            b.SetColor(l.accent);
            K::Placed(b, Vec3(side * hs * 0.18f, top + hs * 0.4f, hs * 0.19f),
                      Quaternion::Euler(-10, 0, -side * 8), Vec3(0.6f, 0.85f, 0.3f))
                ->AddCapsule(hs * 0.11f, hs * 0.7f, 6, 2);
            break;
        case EarStyle::Floppy: {
            // An elephant's ears are big accent-coloured flaps.
            const bool trunk = l.snoutStyle == SnoutStyle::Trunk;
            // The snout decides here, not the species: elephant with duck keeps Floppy ears but
            // has a Beak, so it gets the small ears in a darkened body colour.
            b.SetColor(trunk ? l.accent : l.body * Color(0.85f, 0.85f, 0.85f, 1));
            K::Placed(b, Vec3(side * hs * 0.52f, hs * 0.55f, hs * 0.05f), Quaternion::Euler(0, 0, side * 18))
                ->AddRoundedBox(hs * (trunk ? Vec3(0.14f, 0.7f, 0.6f) : Vec3(0.12f, 0.5f, 0.3f)), 0.03f, 1);
            break;
        }
        case EarStyle::Tufts:
            b.SetColor(l.accent);
            K::Placed(b, Vec3(side * hs * 0.32f, top + hs * 0.05f, hs * 0.2f),
                      Quaternion::Euler(0, 0, -side * 30))
                ->AddCone(hs * 0.1f, hs * 0.28f, 4);
            break;
        }
    }
}

void Snout(MeshBuilder& b, float hs, float frontZ, const AnimalLook& l) {
    b.SetColor(l.snout);
    switch (l.snoutStyle) {
    case SnoutStyle::None:
        b.SetColor(Palette::pink);
        K::Placed(b, Vec3(0, hs * 0.34f, frontZ + 0.01f))->AddBox(Vec3(hs * 0.1f, hs * 0.07f, 0.03f));
        return;
    case SnoutStyle::Short:
    case SnoutStyle::Long: {
        float len = l.snoutStyle == SnoutStyle::Long ? hs * 0.36f : hs * 0.2f;
        // The back end is sunk 0.02 into the face to leave no gap, and the nose is centred 0.01
        // past the front end.
        K::Placed(b, Vec3(0, hs * 0.3f, frontZ + len * 0.5f - 0.02f))
            ->AddRoundedBox(Vec3(hs * 0.46f, hs * 0.3f, len), 0.05f, 1);
        b.SetColor(Palette::eye);
        K::Placed(b, Vec3(0, hs * 0.4f, frontZ + len - 0.01f))
            ->AddRoundedBox(Vec3(hs * 0.16f, hs * 0.1f, 0.06f), 0.02f, 1);
        return;
    }
    case SnoutStyle::Flat:
        // Turning 90 degrees about x points the upright axis forward, here and for the beak below.
        K::Placed(b, Vec3(0, hs * 0.3f, frontZ + 0.03f), Quaternion::Euler(90, 0, 0))
            ->AddCylinder(hs * 0.2f, 0.08f, 10);
        b.SetColor(l.snout * Color(0.7f, 0.5f, 0.55f, 1));
        for (float side : {-1.0f, 1.0f}) {
            K::Placed(b, Vec3(side * hs * 0.07f, hs * 0.3f, frontZ + 0.07f))
                ->AddBox(Vec3(hs * 0.06f, hs * 0.09f, 0.02f));
        }
        return;
    case SnoutStyle::Beak:
        K::Placed(b, Vec3(0, hs * 0.32f, frontZ + hs * 0.12f), Quaternion::Euler(90, 0, 0))
            ->AddCone(hs * 0.16f, hs * 0.3f, 4);
        return;
    case SnoutStyle::Trunk:
        for (int i = 0; i < 4; ++i) {
            float t = static_cast<float>(i);
            // The segments step down by 0.14 of hs while their forward offsets go 0.12, 0.16,
            // 0.16, 0.12, so the trunk bows out and curls back. The radii join up: the first
            // segment goes from 0.15 to 0.13 and the next starts at 0.13.
            K::Placed(b, Vec3(0, hs * (0.28f - 0.14f * t), frontZ + hs * (0.12f + 0.06f * t - 0.02f * t * t)),
                      Quaternion::Euler(40.0f + 25.0f * t, 0, 0))
                ->AddFrustum(hs * (0.15f - 0.02f * t), hs * (0.13f - 0.02f * t), hs * 0.22f, 8);
        }
        return;
    }
}

void Extra(MeshBuilder& b, float hs, const AnimalLook& l) {
    const float top = hs * 0.88f;
    switch (l.extra) {
    case HeadExtra::None: return;
    case HeadExtra::Horns:
        b.SetColor(Palette::cream);
        for (float side : {-1.0f, 1.0f}) {
            K::Placed(b, Vec3(side * hs * 0.32f, top + hs * 0.05f, hs * 0.1f),
                      Quaternion::Euler(0, 0, -side * 40))
                ->AddCone(hs * 0.07f, hs * 0.24f, 5);
        }
        return;
    case HeadExtra::Antlers:
        b.SetColor(Palette::woodDark);
        for (float side : {-1.0f, 1.0f}) {
            K::Placed(b, Vec3(side * hs * 0.22f, top + hs * 0.2f, hs * 0.05f),
                      Quaternion::Euler(0, 0, -side * 20))
                ->AddCylinder(hs * 0.04f, hs * 0.45f, 5);
            K::Placed(b, Vec3(side * hs * 0.34f, top + hs * 0.32f, hs * 0.05f),
                      Quaternion::Euler(0, 0, -side * 65))
                ->AddCylinder(hs * 0.035f, hs * 0.28f, 5);
        }
        return;
    case HeadExtra::Mane:
        b.SetColor(l.accent);
        for (int i = 0; i < 10; ++i) {
            float a = 2 * kPi * i / 10;
            // Neighbouring centres are about 0.34 of hs apart and each blob is 0.42 wide, so the
            // ring closes without gaps. It stays behind the face plane and leaves eyes and snout
            // free.
            Blob(b, Vec3(std::cos(a) * hs * 0.55f, hs * 0.45f + std::sin(a) * hs * 0.55f, -hs * 0.05f), Vec3(hs * 0.42f));
        }
        return;
    case HeadExtra::Crest:
        b.SetColor(l.accent);
        for (int i = -1; i <= 1; ++i) {
            K::Placed(b, Vec3(i * hs * 0.1f, top + hs * 0.15f, 0), Quaternion::Euler(0, 0, -i * 20.0f))
                ->AddCylinder(hs * 0.02f, hs * 0.3f, 4);
            Blob(b, Vec3(i * hs * 0.16f, top + hs * 0.32f, 0), Vec3(hs * 0.1f));
        }
        return;
    case HeadExtra::Comb:
        // A fixed red instead of the accent, so a hybrid that inherits the comb keeps it red.
        b.SetColor(Palette::enemyRed);
        for (int i = 0; i < 3; ++i) Blob(b, Vec3(0, top + hs * 0.06f, hs * (0.2f - 0.15f * i)), Vec3(hs * 0.1f, hs * 0.2f, hs * 0.16f));
        K::Placed(b, Vec3(0, hs * 0.12f, hs * 0.5f))
            ->AddRoundedBox(Vec3(hs * 0.12f, hs * 0.16f, hs * 0.08f), 0.02f, 1);
        return;
    }
}

// The origin is the base of the head, with the box running from 0 to 0.9 of headSize above it, so
// Head rotations pivot at the neck.
std::shared_ptr<Mesh> HeadMesh(const AnimalLook& l) {
    return K::Mesh("animal/" + l.name + "/head", [&](MeshBuilder& b) {
        const float hs = l.headSize;
        b.SetColor(l.body);
        K::Placed(b, Vec3(0, hs * 0.45f, hs * 0.1f))
            ->AddRoundedBox(Vec3(hs, hs * 0.9f, hs * 0.86f), hs * 0.26f, 2);
        // Front face of the box: its centre offset plus half its depth of 0.86. A head of 0.62
        // gives 0.53 * 0.62, about 0.33.
        const float frontZ = hs * 0.1f + hs * 0.43f;
        if (l.belly != l.body && l.snoutStyle != SnoutStyle::Beak) {
            b.SetColor(l.belly);
            K::Placed(b, Vec3(0, hs * 0.3f, frontZ - 0.03f))
                ->AddRoundedBox(Vec3(hs * 0.6f, hs * 0.36f, 0.08f), 0.03f, 1);
        }
        Eyes(b, hs, frontZ, l);
        Ears(b, hs, l);
        Snout(b, hs, frontZ, l);
        Extra(b, hs, l);
    });
}

// Tail sizes are fixed and do not follow the body size. The origin is the tail's root, so Tail
// rotations wag it from there.
std::shared_ptr<Mesh> TailMesh(const AnimalLook& l) {
    return K::Mesh("animal/" + l.name + "/tail", [&](MeshBuilder& b) {
        b.SetColor(l.body);
        switch (l.tail) {
        case TailStyle::None: break;
        case TailStyle::Short:
            K::Placed(b, Vec3(0, 0.02f, -0.06f), Quaternion::Euler(-60, 0, 0))
                ->AddCapsule(0.07f, 0.22f, 6, 2);
            break;
        case TailStyle::Long:
            K::Placed(b, Vec3(0, 0.1f, -0.2f), Quaternion::Euler(-62, 0, 0))->AddCapsule(0.055f, 0.48f, 6, 2);
            b.SetColor(l.accent);
            // The capsule leans back 62 degrees from upright, so its far end lies near y = 0.1 +
            // 0.24 * cos 62 = 0.21 and z = -0.41, where this ball caps it.
            K::Placed(b, Vec3(0, 0.22f, -0.4f))->AddIcosphere(0.065f, 0);
            break;
        case TailStyle::Fluffy:
            K::Placed(b, Vec3(0, 0.12f, -0.28f), Quaternion::Euler(-60, 0, 0), Vec3(1.0f, 2.2f, 1.0f))
                ->AddIcosphere(0.14f, 1);
            b.SetColor(Palette::white);
            K::Placed(b, Vec3(0, 0.27f, -0.53f))->AddIcosphere(0.1f, 1);
            break;
        case TailStyle::Curly:
            K::Placed(b, Vec3(0, 0.1f, -0.12f), Quaternion::Euler(0, 0, 90))->AddTorus(0.09f, 0.035f, 10, 4);
            break;
        case TailStyle::Puff:
            b.SetColor(l.name == "chicken" ? l.body : Palette::white);
            b.AddIcosphere(0.12f, 1);
            break;
        case TailStyle::Fan:
            // Upright feathers in a half circle behind, each with an eye spot.
            for (int i = 0; i < 9; ++i) {
                // Nine feathers span -75.6 to 75.6 degrees in steps of 18.9, with i = 4 upright.
                // The division is done in float because i is multiplied by a float first.
                float a = -kPi * 0.42f + kPi * 0.84f * i / 8;
                Quat q = Quaternion::Euler(-15, 0, glm::degrees(-a));
                Vec3 dir = q * Vec3(0, 1, 0);
                b.SetColor(l.accent);
                K::Placed(b, dir * 0.38f + Vec3(0, 0.05f, -0.12f), q, Vec3(1.0f, 1.0f, 0.25f))
                    ->AddIcosphere(0.22f, 1);
                b.SetColor(Color(0.15f, 0.35f, 0.85f, 1));
                // The spot lies 0.12 further out along the feather and 0.04 nearer the front,
                // enough to show through the flattened face.
                K::Placed(b, dir * 0.5f + Vec3(0, 0.05f, -0.08f), q, Vec3(1.0f, 1.0f, 0.3f))
                    ->AddIcosphere(0.07f, 0);
            }
            break;
        }
    });
}

// One mesh serves all the legs of an animal, so it has no left or right. The origin is the hip,
// with 0.03 of the cylinder above it, so a leg swings from its top.
std::shared_ptr<Mesh> LegMesh(const AnimalLook& l) {
    return K::Mesh("animal/" + l.name + "/leg", [&](MeshBuilder& b) {
        const float len = l.legLength + 0.06f;
        const float r = Upright(l) ? 0.05f : 0.09f;
        b.SetColor(l.legs);
        K::Placed(b, Vec3(0, -len * 0.5f + 0.03f, 0))->AddCylinder(r, len, 6);
        b.SetColor(l.legs * Color(0.85f, 0.85f, 0.85f, 1));
        K::Placed(b, Vec3(0, -len + 0.06f, Upright(l) ? 0.05f : 0.02f))
            ->AddRoundedBox(Upright(l) ? Vec3(0.14f, 0.05f, 0.16f) : Vec3(r * 2.3f, 0.08f, r * 2.5f), 0.02f,
                            1);
    });
}

// Both sides share this mesh, which works because the box is centred on x. It hangs from an origin
// near its upper edge, so a rotation about z lifts it like a flap.
std::shared_ptr<Mesh> WingMesh(const AnimalLook& l) {
    return K::Mesh("animal/" + l.name + "/wing", [&](MeshBuilder& b) {
        const bool big = l.wings == WingStyle::Big;
        b.SetColor(l.body * Color(0.85f, 0.85f, 0.85f, 1));
        K::Placed(b, Vec3(0, -l.bodySize.y * 0.22f, 0), Quaternion::Euler(-10, 0, 0))
            ->AddRoundedBox(
                Vec3(0.08f, l.bodySize.y * (big ? 0.8f : 0.55f), l.bodySize.z * (big ? 0.9f : 0.6f)), 0.03f,
                1);
    });
}

} // namespace

// Accepts hybrid names too, through Find. Callers must be ready for null when the name or one of
// its halves is unknown.
GameObject* AnimalRig::Build(const std::string& species, Transform* parent) {
    const AnimalLook* look = AnimalLook::Find(species);
    if (!look) {
        Log::Warning("no animal species \"{}\"", species);
        return nullptr;
    }
    return Build(*look, parent);
}

GameObject* AnimalRig::Build(const AnimalLook& l, Transform* parent) {
    GameObject* root = GameObject::Create(l.name, parent);
    root->transform()->SetLocalScale(Vec3(l.scale));
    const Vec3 s = l.bodySize;
    // Lives until Build returns, so the meshes and parts made below fall within it. The value
    // passed is the stacked height before scale: 0.32 + 0.55 + 0.62 = 1.49 for the cat.
    K::LodScope lod(l.legLength + s.y + l.headSize);
    const float legTop = l.legLength + (Upright(l) ? 0.0f : 0.04f);
    auto body = K::Mesh("animal/" + l.name + "/body", [&](MeshBuilder& b) { BodyMesh(b, l); });
    // Body is a child of the root so that the clips can move it while the root's own transform
    // stays free for placing the animal.
    Transform* bodyT = K::Part("Body", root->transform(), body, Vec3(0, legTop + s.y * 0.5f, 0))->transform();
    // Two-legged looks carry the head over the body, the others at its front end.
    Vec3 headAt = Upright(l) ? Vec3(0, s.y * 0.42f, s.z * 0.08f) : Vec3(0, s.y * 0.28f, s.z * 0.42f);
    K::Part("Head", bodyT, HeadMesh(l), headAt);
    if (l.tail != TailStyle::None)
        K::Part("Tail", bodyT, TailMesh(l), Vec3(0, Upright(l) ? -s.y * 0.25f : s.y * 0.1f, -s.z * 0.46f));
    auto leg = LegMesh(l);
    // Hips sit 0.04 above the body's underside, which keeps the joint covered when the legs swing.
    const float legY = -s.y * 0.5f + 0.04f;
    if (Upright(l)) {
        // The pair takes the back-leg names because Run moves LegBL and LegBR in opposite phase,
        // which gives a two-legged gait.
        K::Part("LegBL", bodyT, leg, Vec3(-s.x * 0.22f, legY, 0.02f));
        K::Part("LegBR", bodyT, leg, Vec3(s.x * 0.22f, legY, 0.02f));
    } else {
        const float x = s.x * 0.3f, z = s.z * 0.32f;
        K::Part("LegFL", bodyT, leg, Vec3(-x, legY, z));
        K::Part("LegFR", bodyT, leg, Vec3(x, legY, z));
        K::Part("LegBL", bodyT, leg, Vec3(-x, legY, -z));
        K::Part("LegBR", bodyT, leg, Vec3(x, legY, -z));
    }
    if (l.wings != WingStyle::None) {
        auto wing = WingMesh(l);
        K::Part("WingL", bodyT, wing, Vec3(-s.x * 0.5f, s.y * 0.25f, 0));
        K::Part("WingR", bodyT, wing, Vec3(s.x * 0.5f, s.y * 0.25f, 0));
    }
    // Added last, when the named parts that the clips drive are in place. All animals share the
    // one controller.
    root->AddComponent<Animator>()->SetController(AnimalAnimations::Controller());
    return root;
}

} // namespace content
