/*
 * Builds each prop as a GameObject out of simple shapes that a lambda writes into a MeshBuilder.
 * Each method hands K::Mesh a text key and that lambda, then K::Part turns the mesh into an object
 * under the parent. Whatever varies the shape or colour is part of the key, as with the rock and
 * tree variant or the petals, so different shapes need different keys. Colour is set on the
 * builder before the shapes it applies to, so the order of calls inside a lambda matters.
 */
#include "content/models/Props.h"

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/ProceduralTextures.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Material.h"

#include <cmath>

namespace content {

using namespace engine;
using K = ModelKit;

namespace {
// Hashes the position, rounded to a thousandth, together with the seed into a value from -0.5 to
// 0.5. Copies of a corner round to the same numbers and move together; otherwise neighbouring
// faces would split apart.
float Jitter(const Vec3& p, int seed) {
    // Same position, same offset: shared corners stay together.
    int xi = static_cast<int>(std::lround(p.x * 1000)), yi = static_cast<int>(std::lround(p.y * 1000)),
        zi = static_cast<int>(std::lround(p.z * 1000));
    // Unsigned arithmetic lets the large products wrap round; with signed ints the overflow would
    // be undefined.
    uint32_t h = static_cast<uint32_t>(xi) * 73856093u ^ static_cast<uint32_t>(yi) * 19349663u ^
                 static_cast<uint32_t>(zi) * 83492791u ^ static_cast<uint32_t>(seed) * 2654435761u;
    h = (h ^ (h >> 15)) * 2246822519u;
    // Keeps the low 16 bits: 0 gives -0.5 and 65535 gives 0.5. The shifts fold higher bits down
    // into the ones kept.
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65535.0f - 0.5f;
}

void Plank(MeshBuilder& b, const Vec3& at, const Vec3& size, const Vec3& euler = Vec3(0)) {
    K::Placed(b, at, Quaternion::Euler(euler))->AddRoundedBox(size, 0.02f, 1);
}
} // namespace

GameObject* Props::Crate(Transform* parent) {
    // One textured box: the planks and frame are in the texture, so a crate is twelve triangles.
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create("Lit Flat", Colors::white, "Crate");
        m->SetMainTexture(ProceduralTextures::CrateFace());
        return m;
    }();
    auto mesh = K::Mesh(
        "prop/crate",
        [](MeshBuilder& b) {
            K::Placed(b, Vec3(0, 0.5f, 0))->AddBox(Vec3(1.0f));
        },
        true);
    return K::Part("Crate", parent, mesh, Vec3(0), Vec3(0), material);
}

GameObject* Props::Barrel(Transform* parent) {
    auto mesh = K::Mesh("prop/barrel", [](MeshBuilder& b) {
        b.SetColor(Palette::wood);
        b.AddLathe({{0, 0}, {0.34f, 0}, {0.42f, 0.3f}, {0.44f, 0.5f}, {0.42f, 0.7f}, {0.34f, 1.0f}, {0, 1.0f}}, 10);
        // Small details drop out of the coarse levels.
        if (b.detail() >= 0.5f) {
            b.SetColor(Palette::metal);
            // At both heights the wood is about 0.393 in radius (0.34 + 0.08 * 0.2 / 0.3), so
            // hoops of 0.43 stand clear of it.
            for (float y : {0.2f, 0.8f}) {
                K::Placed(b, Vec3(0, y, 0))->AddFrustum(0.43f, 0.43f, 0.07f, 10);
            }
        }
        b.SetColor(Palette::woodDark);
        K::Placed(b, Vec3(0, 1.0f, 0))->AddCylinder(0.3f, 0.02f, 10);
    });
    return K::Part("Barrel", parent, mesh, Vec3(0));
}

GameObject* Props::Rock(int variant, Transform* parent) {
    // Brings any int into 0 to 2 for the array below. % keeps the sign, so -1 stays -1 and then
    // becomes 2.
    variant = ((variant % 3) + 3) % 3;
    auto mesh = K::Mesh("prop/rock" + std::to_string(variant), [variant](MeshBuilder& b) {
        b.SetColor(Palette::stone);
        const Vec3 scales[3] = {{1.0f, 0.7f, 0.9f}, {0.7f, 0.9f, 0.6f}, {1.3f, 0.5f, 1.0f}};
        b.PushTransform(Vec3(0, 0.3f, 0), Quaternion::Euler(0, 30.0f * variant, 0), scales[variant]);
        // Remembers where the stone's vertices begin, for the Warp. The grass cap is added after
        // the Warp and so stays smooth.
        int from = b.vertexCount();
        b.AddIcosphere(0.55f, 1);
        b.PopTransform();
        b.Warp(from, [variant](const Vec3& p) {
            // Seeds 7 and 13 apart give each axis its own offset, and with variants 0 to 2 no seed
            // is used twice. The shift is at most 0.11 sideways and 0.066 up or down.
            Vec3 q = p + Vec3(Jitter(p, variant), Jitter(p, variant + 7) * 0.6f, Jitter(p, variant + 13)) * 0.22f;
            // Flattens what lies below the ground: variant 0 reaches down to about 0.3 - 0.55 *
            // 0.7 = -0.085 before the jitter.
            q.y = std::max(q.y, 0.0f);
            return q;
        });
        b.SetColor(Palette::grass);
        if (variant == 0 && b.detail() >= 0.5f) {
            K::Placed(b, Vec3(0.1f, 0.58f, 0.05f), QuatIdentity, Vec3(1.0f, 0.3f, 1.0f))->AddIcosphere(0.25f, 0);
        }
    });
    return K::Part("Rock", parent, mesh, Vec3(0));
}

GameObject* Props::Tree(int variant, Transform* parent) {
    variant = ((variant % 2) + 2) % 2;
    auto mesh = K::Mesh("prop/tree" + std::to_string(variant), [variant](MeshBuilder& b) {
        b.SetColor(Palette::woodDark);
        b.AddLathe({{0, 0}, {0.2f, 0}, {0.14f, 0.9f}, {0.1f, 1.4f}, {0, 1.4f}}, 6);
        if (variant == 0) {
            // Round canopy of a few lumps.
            const Vec3 lumps[4] = {{0, 1.75f, 0}, {0.4f, 1.5f, 0.1f}, {-0.35f, 1.55f, -0.15f}, {0.05f, 2.15f, 0.05f}};
            const float sizes[4] = {0.75f, 0.5f, 0.5f, 0.45f};
            for (int i = 0; i < 4; ++i) {
                b.SetColor(i % 2 ? Palette::leafLight : Palette::leaf);
                K::Placed(b, lumps[i])->AddIcosphere(sizes[i], 1);
            }
        } else {
            // Pine: stacked cones.
            for (int i = 0; i < 3; ++i) {
                b.SetColor(i % 2 ? Palette::leaf : Palette::grassDark);
                // The cones are 0.9 high but only 0.55 apart, so each overlaps the one below by
                // 0.35 and leaves no gap.
                K::Placed(b, Vec3(0, 1.2f + 0.55f * i, 0))->AddCone(0.85f - 0.2f * i, 0.9f, 7);
            }
        }
    });
    return K::Part("Tree", parent, mesh, Vec3(0), Vec3(0), K::Foliage());
}

GameObject* Props::PalmTree(Transform* parent) {
    auto mesh = K::Mesh("prop/palm", [](MeshBuilder& b) {
        b.SetColor(Palette::wood);
        for (int i = 0; i < 5; ++i) {
            // Each piece sits 0.06 further along x and leans 4 degrees more, which bends the
            // trunk. Pieces are 0.44 long at steps of 0.42, so they overlap slightly. The last one
            // ends near (0.3, 2.19), where the crown is placed.
            K::Placed(b, Vec3(0.06f * i, 0.3f + 0.42f * i, 0), Quaternion::Euler(0, 0, -4.0f * i))->AddFrustum(0.17f - 0.015f * i, 0.14f - 0.015f * i, 0.44f, 6);
        }
        for (int i = 0; i < 6; ++i) {
            b.SetColor(i % 2 ? Palette::leaf : Palette::leafLight);
            // The pitch of 25 degrees makes the frond droop, and the yaw spreads the six fronds 60
            // degrees apart.
            b.PushTransform(Vec3(0.3f, 2.3f, 0), Quaternion::Euler(25, 60.0f * i, 0));
            K::Placed(b, Vec3(0, 0, 0.55f), QuatIdentity, Vec3(0.35f, 0.06f, 1.2f))->AddIcosphere(0.5f, 1);
            b.PopTransform();
        }
        b.SetColor(Palette::woodDark);
        K::Placed(b, Vec3(0.3f, 2.2f, 0))->AddIcosphere(0.16f, 0);
    });
    return K::Part("PalmTree", parent, mesh, Vec3(0), Vec3(0), K::Foliage());
}

GameObject* Props::Bush(Transform* parent) {
    auto mesh = K::Mesh("prop/bush", [](MeshBuilder& b) {
        const Vec3 lumps[3] = {{0, 0.35f, 0}, {0.35f, 0.25f, 0.1f}, {-0.3f, 0.28f, -0.05f}};
        for (int i = 0; i < 3; ++i) {
            b.SetColor(i == 0 ? Palette::leaf : Palette::leafLight);
            K::Placed(b, lumps[i])->AddIcosphere(i == 0 ? 0.42f : 0.3f, 1);
        }
        b.SetColor(Palette::enemyRed);
        // Leaves out the berries at coarse levels. A shape added below this line would vanish
        // there too.
        if (b.detail() < 0.5f) return;
        for (const Vec3& p : {Vec3(0.2f, 0.6f, 0.25f), Vec3(-0.25f, 0.45f, 0.28f), Vec3(0.45f, 0.35f, 0.25f)}) {
            K::Placed(b, p)->AddIcosphere(0.05f, 0);
        }
    });
    return K::Part("Bush", parent, mesh, Vec3(0), Vec3(0), K::Foliage());
}

GameObject* Props::Flower(const Color& petals, Transform* parent) {
    // The petal colour is written into the mesh itself, so it has to be in the key.
    auto mesh = K::Mesh("prop/flower/" + K::Hex(petals), [&](MeshBuilder& b) {
        b.SetColor(Palette::grassDark);
        K::Placed(b, Vec3(0, 0.2f, 0))->AddCylinder(0.025f, 0.4f, 4);
        b.SetColor(petals);
        for (int i = 0; i < 5; ++i) {
            float a = 6.2831853f * i / 5;
            K::Placed(b, Vec3(std::cos(a) * 0.09f, 0.42f, std::sin(a) * 0.09f), QuatIdentity, Vec3(1, 0.4f, 1))->AddIcosphere(0.07f, 0);
        }
        b.SetColor(Palette::bombYellow);
        K::Placed(b, Vec3(0, 0.44f, 0))->AddIcosphere(0.05f, 0);
    });
    return K::Part("Flower", parent, mesh, Vec3(0), Vec3(0), K::Foliage());
}

GameObject* Props::Fence(int sections, Transform* parent) {
    sections = std::max(1, sections);
    auto mesh = K::Mesh("prop/fence", [](MeshBuilder& b) {
        b.SetColor(Palette::wood);
        Plank(b, Vec3(0, 0.4f, 0), Vec3(0.14f, 0.8f, 0.14f));
        K::Placed(b, Vec3(0, 0.85f, 0))->AddCone(0.1f, 0.12f, 4);
        b.SetColor(Palette::woodDark * Color(1.2f, 1.2f, 1.2f, 1));
        for (float y : {0.3f, 0.6f}) Plank(b, Vec3(0.6f, y, 0), Vec3(1.2f, 0.1f, 0.06f));
    });
    GameObject* root = GameObject::Create("Fence", parent);
    for (int i = 0; i < sections; ++i) K::Part("Section", root->transform(), mesh, Vec3(1.2f * i, 0, 0));
    auto post = K::Mesh("prop/fence-end", [](MeshBuilder& b) {
        b.SetColor(Palette::wood);
        Plank(b, Vec3(0, 0.4f, 0), Vec3(0.14f, 0.8f, 0.14f));
        K::Placed(b, Vec3(0, 0.85f, 0))->AddCone(0.1f, 0.12f, 4);
    });
    // Each section brings only the post at its start, so the run needs one more: three sections
    // put posts at 0, 1.2 and 2.4, and this one at 3.6.
    K::Part("EndPost", root->transform(), post, Vec3(1.2f * sections, 0, 0));
    return root;
}

GameObject* Props::Cage(Transform* parent) {
    auto mesh = K::Mesh("prop/cage", [](MeshBuilder& b) {
        b.SetColor(Palette::woodDark);
        K::Placed(b, Vec3(0, 0.1f, 0))->AddRoundedBox(Vec3(2.0f, 0.2f, 2.0f), 0.05f, 1);
        K::Placed(b, Vec3(0, 2.05f, 0))->AddRoundedBox(Vec3(2.1f, 0.18f, 2.1f), 0.05f, 1);
        b.SetColor(Palette::roofRed);
        // The turn lines the four-sided cone up with the square slab: corners at 1.5 put its sides
        // about 1.06 out, just past the slab's 1.05.
        K::Placed(b, Vec3(0, 2.35f, 0), Quaternion::Euler(0, 45, 0))->AddCone(1.5f, 0.45f, 4);
        b.SetColor(Palette::metal);
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; i < 5; ++i) {
                float t = -0.8f + 0.4f * i;
                // Sides 0 and 1 run along x, 2 and 3 along z. Bars stop at 0.8 while the sides
                // stand at 0.9, so no two sides put a bar in the same corner.
                Vec3 at = side < 2 ? Vec3(t, 1.08f, side == 0 ? -0.9f : 0.9f) : Vec3(side == 2 ? -0.9f : 0.9f, 1.08f, t);
                K::Placed(b, at)->AddCylinder(0.05f, 1.8f, 6);
            }
        }
        b.SetColor(Palette::gold);
        K::Placed(b, Vec3(0, 1.1f, 0.93f))->AddRoundedBox(Vec3(0.22f, 0.28f, 0.08f), 0.03f, 1);
    });
    return K::Part("Cage", parent, mesh, Vec3(0));
}

GameObject* Props::Chest(Transform* parent) {
    auto base = K::Mesh("prop/chest-base", [](MeshBuilder& b) {
        b.SetColor(Palette::wood);
        K::Placed(b, Vec3(0, 0.3f, 0))->AddRoundedBox(Vec3(1.1f, 0.6f, 0.75f), 0.05f, 1);
        b.SetColor(Palette::gold);
        for (float x : {-0.42f, 0.42f}) Plank(b, Vec3(x, 0.3f, 0), Vec3(0.1f, 0.62f, 0.77f));
        Plank(b, Vec3(0, 0.5f, 0.385f), Vec3(0.18f, 0.2f, 0.04f));
    });
    auto lid = K::Mesh("prop/chest-lid", [](MeshBuilder& b) {
        // Built from the hinge at the back top edge of the base.
        b.SetColor(Palette::wood);
        K::Placed(b, Vec3(0, 0.14f, 0.375f))->AddRoundedBox(Vec3(1.12f, 0.3f, 0.78f), 0.12f, 2);
        b.SetColor(Palette::gold);
        for (float x : {-0.42f, 0.42f}) Plank(b, Vec3(x, 0.15f, 0.375f), Vec3(0.1f, 0.32f, 0.8f));
    });
    GameObject* root = K::Part("Chest", parent, base, Vec3(0));
    // Puts the lid's origin on the hinge line. Its shapes are built 0.375 in front of that origin,
    // so when closed they are centred over the base, and turning this object swings the lid.
    K::Part("Lid", root->transform(), lid, Vec3(0, 0.6f, -0.375f));
    return root;
}

GameObject* Props::Coin(Transform* parent) {
    auto mesh = K::Mesh("prop/coin", [](MeshBuilder& b) {
        b.SetColor(Palette::goldDark);
        b.PushTransform(Vec3(0, 0.35f, 0), Quaternion::Euler(90, 0, 0));
        b.AddCylinder(0.3f, 0.08f, 12);
        b.SetColor(Palette::gold);
        // Smaller but 0.02 thicker than the darker disc, so the gold face stands 0.01 proud on
        // both sides.
        b.AddCylinder(0.22f, 0.1f, 12);
        b.PopTransform();
    });
    return K::Part("Coin", parent, mesh, Vec3(0));
}

GameObject* Props::Food(Transform* parent) {
    auto mesh = K::Mesh("prop/apple", [](MeshBuilder& b) {
        b.SetColor(Palette::foodGreen);
        K::Placed(b, Vec3(0, 0.25f, 0), QuatIdentity, Vec3(1, 0.9f, 1))->AddIcosphere(0.25f, 1);
        b.SetColor(Palette::woodDark);
        K::Placed(b, Vec3(0, 0.5f, 0))->AddCylinder(0.025f, 0.12f, 4);
        b.SetColor(Palette::leaf);
        K::Placed(b, Vec3(0.07f, 0.52f, 0), Quaternion::Euler(0, 0, -40), Vec3(1, 0.3f, 0.6f))->AddIcosphere(0.08f, 0);
    });
    return K::Part("Food", parent, mesh, Vec3(0));
}

} // namespace content
