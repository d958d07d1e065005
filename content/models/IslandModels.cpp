/*
 * Builds the island's ground, buildings and decorations out of simple coloured solids. Each public
 * function picks an object name, gets a mesh from ModelKit under a key spelling out the kind and
 * level (or the radius), and attaches it to the parent as one part; the windmill alone gets a
 * second part, its sails. Inside a builder, the colour and the transform stack are running state:
 * a colour holds until the next SetColor, and each PushTransform needs its PopTransform. Models
 * stand on y = 0 with their fronts towards +z, and growth by level is baked into the vertices, not
 * set on the object.
 */
#include "content/models/IslandModels.h"

#include "content/models/ModelKit.h"
#include "content/models/Palette.h"
#include "content/models/Props.h"
#include "engine/core/Quaternion.h"

#include <cmath>

namespace content {

using namespace engine;
using K = ModelKit;

namespace {
void Box(MeshBuilder& b, const Color& c, const Vec3& at, const Vec3& size, float r = 0.04f, const Vec3& euler = Vec3(0)) {
    // The colour stays set after the call, since the pop restores only the transform. Code that
    // adds a solid directly after a Box must set its own colour first.
    b.SetColor(c);
    // The box is turned about its own centre and then moved to `at`, all within whatever transform
    // the caller has pushed, such as the growth by level.
    b.PushTransform(at, Quaternion::Euler(euler));
    b.AddRoundedBox(size, r, 1);
    b.PopTransform();
}

/// A gable roof (two slopes) over a w x d footprint starting at height y.
void Gable(MeshBuilder& b, const Color& c, float w, float d, float y, float rise) {
    b.SetColor(c);
    // The roof overhangs the walls by 0.15 on every side: a house of 2.0 x 1.6 gets half extents
    // of 1.15 and 0.95. The ridge runs along z, so the triangular ends face front and back.
    const float hw = w * 0.5f + 0.15f, hd = d * 0.5f + 0.15f;
    Vec3 l0(-hw, y, -hd), l1(-hw, y, hd), r0(hw, y, -hd), r1(hw, y, hd), t0(0, y + rise, -hd), t1(0, y + rise, hd);
    // The last argument is a rough outward direction, not the exact normal: for the house roof
    // that would be (-0.9, 1.15, 0). In all five faces the cross product of the first two edges
    // points against this direction; keep the same corner order when adding a face.
    b.AddQuad(l0, t0, t1, l1, Vec3(-1, 1, 0));
    b.AddQuad(r0, r1, t1, t0, Vec3(1, 1, 0));
    b.AddTriangle(l1, t1, r1, Vec3(0, 0, 1));
    b.AddTriangle(l0, r0, t0, Vec3(0, 0, -1));
    b.AddQuad(l0, l1, r1, r0, Vec3(0, -1, 0));
}

// `z` is the front face of the wall and `y` the threshold. The door is centred on the wall, so
// half its depth, 0.03, stands out, and the knob sits another 0.04 forward so that it is not
// buried in the wood.
void Door(MeshBuilder& b, float z, float y = 0.0f) {
    Box(b, Palette::woodDark, Vec3(0, y + 0.45f, z), Vec3(0.55f, 0.9f, 0.06f), 0.03f);
    Box(b, Palette::gold, Vec3(0.16f, y + 0.45f, z + 0.04f), Vec3(0.06f, 0.06f, 0.04f), 0.01f);
}

// The pane is thinner than the frame but set 0.02 further out, so its front ends 0.015 ahead of
// the frame's; at equal depth the two would fight for the same pixels.
void Window(MeshBuilder& b, const Vec3& at) {
    Box(b, Palette::white, at, Vec3(0.42f, 0.42f, 0.05f), 0.02f);
    Box(b, Palette::pastelBlue, at + Vec3(0, 0, 0.02f), Vec3(0.32f, 0.32f, 0.04f), 0.01f);
}

// Growth is 15 percent a level and stops at level 4: 1.0, 1.15, 1.3, 1.45, 1.6. The key uses the
// level as given, so levels above 4 get keys of their own for the same size. House is the one kind
// whose pieces also depend on the level.
std::shared_ptr<Mesh> BuildingMesh(BuildingKind kind, int level) {
    const float grow = 1.0f + 0.15f * std::min(level, 4);
    return K::Mesh("island/building/" + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(level),
                   [&](MeshBuilder& b) {
                       // Scales everything up to the matching pop after the switch, about the
                       // origin at ground level, so a larger building still stands on y = 0. A
                       // case must therefore leave with `break`; a `return` would skip that pop.
                       b.PushTransform(Vec3(0), QuatIdentity, Vec3(grow));
                       switch (kind) {
                       case BuildingKind::House:
                           Box(b, Palette::wall, Vec3(0, 0.7f, 0), Vec3(2.0f, 1.4f, 1.6f), 0.06f);
                           // Odd levels have a blue roof and even levels a red one, so each
                           // upgrade is visible even once the size has stopped growing.
                           Gable(b, level % 2 ? Palette::roofBlue : Palette::roofRed, 2.0f, 1.6f, 1.4f, 0.9f);
                           Door(b, 0.8f);
                           Window(b, Vec3(-0.6f, 0.85f, 0.81f));
                           Window(b, Vec3(0.6f, 0.85f, 0.81f));
                           // The chimney starts at 1.75, below the roof surface even at its lower
                           // edge (about 1.77 at x 0.68), so no gap opens under it. Its top, 2.35,
                           // just clears the ridge at 2.3.
                           Box(b, Palette::stoneDark, Vec3(0.55f, 2.05f, -0.3f), Vec3(0.26f, 0.6f, 0.26f), 0.03f);
                           if (level >= 2) Box(b, Palette::leaf, Vec3(0, 0.1f, 1.05f), Vec3(1.9f, 0.2f, 0.3f), 0.08f);
                           break;
                       case BuildingKind::Barn:
                           Box(b, Palette::roofRed, Vec3(0, 0.8f, 0), Vec3(2.4f, 1.6f, 2.0f), 0.05f);
                           Gable(b, Palette::white, 2.4f, 2.0f, 1.6f, 1.0f);
                           // Frame, door and cross planks are stacked outwards from the wall at z
                           // 1.0, centred at 1.01, 1.03 and 1.06. Each front face lies 0.02 ahead
                           // of the one behind, which keeps the layers from flickering.
                           Box(b, Palette::white, Vec3(0, 0.6f, 1.01f), Vec3(1.0f, 1.2f, 0.05f), 0.02f);
                           Box(b, Palette::woodDark, Vec3(0, 0.6f, 1.03f), Vec3(0.8f, 1.05f, 0.05f), 0.02f);
                           Box(b, Palette::white, Vec3(0, 0.6f, 1.06f), Vec3(0.9f, 0.08f, 0.03f), 0.01f, Vec3(0, 0, 50));
                           Box(b, Palette::white, Vec3(0, 0.6f, 1.06f), Vec3(0.9f, 0.08f, 0.03f), 0.01f, Vec3(0, 0, -50));
                           break;
                       case BuildingKind::Windmill:
                           b.SetColor(Palette::wall);
                           b.AddLathe({{0, 0}, {0.9f, 0}, {0.6f, 2.6f}, {0, 2.6f}}, 8);
                           b.SetColor(Palette::roofRed);
                           b.PushTransform(Vec3(0, 2.95f, 0));
                           b.AddCone(0.8f, 0.8f, 8);
                           b.PopTransform();
                           Door(b, 0.86f);
                           // The tower narrows from radius 0.9 to 0.6 over 2.6, so at height 1.7
                           // its wall is at about 0.70, where the window is set. A new taper or
                           // window height needs a new depth.
                           Window(b, Vec3(0, 1.7f, 0.7f));
                           break;
                       case BuildingKind::Shop:
                           Box(b, Palette::wall, Vec3(0, 0.65f, 0), Vec3(2.0f, 1.3f, 1.4f), 0.06f);
                           // Five strips, 0.4 wide and centred from -0.8 to 0.8, span the shop's
                           // full width of 2.0, with red at both ends. The 20 degree pitch lowers
                           // the outer edge by about 0.12, sloping the awning away from the wall.
                           for (int i = 0; i < 5; ++i)
                               Box(b, i % 2 ? Palette::white : Palette::enemyRed, Vec3(-0.8f + 0.4f * i, 1.35f, 0.95f),
                                   Vec3(0.4f, 0.08f, 0.7f), 0.02f, Vec3(20, 0, 0));
                           Box(b, Palette::wood, Vec3(0, 0.45f, 0.85f), Vec3(1.6f, 0.9f, 0.3f), 0.04f);
                           Box(b, Palette::foodGreen, Vec3(-0.4f, 0.97f, 0.85f), Vec3(0.35f, 0.14f, 0.25f), 0.06f);
                           Box(b, Palette::enemyOrange, Vec3(0.35f, 0.97f, 0.85f), Vec3(0.35f, 0.14f, 0.25f), 0.06f);
                           Gable(b, Palette::roofBlue, 2.0f, 1.4f, 1.3f, 0.6f);
                           break;
                       case BuildingKind::Lighthouse:
                           for (int i = 0; i < 4; ++i) {
                               b.SetColor(i % 2 ? Palette::enemyRed : Palette::white);
                               // Each ring's second radius is the next ring's first (0.8 to 0.7,
                               // 0.7 to 0.6 and so on), and the rings are one unit tall and one
                               // unit apart, so the tower tapers without steps or gaps.
                               float r0 = 0.8f - 0.1f * i, r1 = 0.8f - 0.1f * (i + 1);
                               b.PushTransform(Vec3(0, 0.5f + 1.0f * i, 0));
                               b.AddFrustum(r0, r1, 1.0f, 10);
                               b.PopTransform();
                           }
                           b.SetColor(Palette::bombYellow);
                           b.PushTransform(Vec3(0, 4.3f, 0));
                           b.AddCylinder(0.35f, 0.6f, 8);
                           b.PopTransform();
                           b.SetColor(Palette::charcoal);
                           b.PushTransform(Vec3(0, 4.85f, 0));
                           b.AddCone(0.5f, 0.5f, 8);
                           b.PopTransform();
                           Door(b, 0.76f);
                           break;
                       case BuildingKind::Well:
                           b.SetColor(Palette::stone);
                           b.AddLathe({{0.5f, 0}, {0.7f, 0}, {0.7f, 0.7f}, {0.5f, 0.7f}}, 10, true);
                           b.SetColor(Palette::waterDeep);
                           b.PushTransform(Vec3(0, 0.5f, 0));
                           // The water's radius equals the inner radius of the stone ring, closing
                           // it from side to side, and its level lies below the rim at 0.7.
                           b.AddCylinder(0.5f, 0.05f, 10);
                           b.PopTransform();
                           // The posts run from 0.6 to 1.8, sunk 0.1 into the stone ring and 0.05
                           // into the roof, which starts at 1.75. At x 0.6 they stand in the
                           // middle of the ring, between its radii of 0.5 and 0.7.
                           for (float x : {-0.6f, 0.6f}) Box(b, Palette::wood, Vec3(x, 1.2f, 0), Vec3(0.1f, 1.2f, 0.1f), 0.02f);
                           Gable(b, Palette::roofRed, 1.2f, 0.9f, 1.75f, 0.5f);
                           break;
                       }
                       b.PopTransform();
                   });
}

std::shared_ptr<Mesh> DecorMesh(DecorKind kind, int level) {
    // Each later level stands a little larger and adds its own pieces.
    const float grow = 1.0f + 0.1f * std::min(level, 3);
    return K::Mesh("island/decor/" + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(level), [&](MeshBuilder& b) {
        b.PushTransform(Vec3(0), QuatIdentity, Vec3(grow));
        switch (kind) {
        case DecorKind::Fountain:
            b.SetColor(Palette::stone);
            b.AddLathe({{0, 0}, {1.1f, 0}, {1.1f, 0.4f}, {0.95f, 0.4f}, {0.95f, 0.2f}, {0, 0.2f}}, 12);
            // Dividing by the water's own alpha brings the product to 1, so this water is opaque:
            // an alpha of 0.5 is multiplied by 2. It relies on that palette alpha not being zero.
            b.SetColor(Palette::water * Color(1, 1, 1, 1.0f / Palette::water.a));
            b.PushTransform(Vec3(0, 0.32f, 0));
            b.AddCylinder(0.95f, 0.06f, 12);
            b.PopTransform();
            b.SetColor(Palette::stone);
            b.AddLathe({{0, 0}, {0.18f, 0}, {0.14f, 0.9f}, {0.5f, 1.0f}, {0.45f, 1.1f}, {0, 1.05f}}, 10);
            // The upper basin is still in the stone colour set for the column. Its stem starts at
            // 1.05, where the lower column ends, so the two profiles join.
            if (level >= 1) {
                // A second, smaller basin and a spout above the first.
                b.AddLathe({{0, 1.05f}, {0.1f, 1.05f}, {0.08f, 1.5f}, {0.3f, 1.58f}, {0.26f, 1.66f}, {0, 1.62f}}, 10);
                b.SetColor(Palette::water * Color(1, 1, 1, 1.0f / Palette::water.a));
                b.PushTransform(Vec3(0, 1.06f, 0));
                b.AddCylinder(0.42f, 0.04f, 10);
                b.PopTransform();
                b.SetColor(Palette::gold);
                b.PushTransform(Vec3(0, 1.75f, 0));
                b.AddIcosphere(0.1f, 1);
                b.PopTransform();
            }
            break;
        case DecorKind::LampPost:
            Box(b, Palette::charcoal, Vec3(0, 0.05f, 0), Vec3(0.35f, 0.1f, 0.35f), 0.03f);
            b.SetColor(Palette::charcoal);
            b.PushTransform(Vec3(0, 1.0f, 0));
            b.AddCylinder(0.06f, 1.9f, 6);
            b.PopTransform();
            Box(b, Palette::pastelLemon, Vec3(0, 2.05f, 0), Vec3(0.3f, 0.35f, 0.3f), 0.05f);
            b.SetColor(Palette::charcoal);
            b.PushTransform(Vec3(0, 2.3f, 0));
            b.AddCone(0.26f, 0.18f, 4);
            b.PopTransform();
            if (level >= 1) {
                // A cross-arm with a lantern hanging at each end.
                Box(b, Palette::charcoal, Vec3(0, 1.7f, 0), Vec3(1.1f, 0.06f, 0.06f), 0.02f);
                // The cross-arm reaches 0.55 to each side and the lanterns hang at 0.5, just
                // inside its ends. Their caps span the arm's height of 1.7, joining lantern and
                // arm.
                for (float x : {-0.5f, 0.5f}) {
                    Box(b, Palette::pastelLemon, Vec3(x, 1.5f, 0), Vec3(0.22f, 0.26f, 0.22f), 0.04f);
                    b.SetColor(Palette::charcoal);
                    b.PushTransform(Vec3(x, 1.68f, 0));
                    b.AddCone(0.18f, 0.12f, 4);
                    b.PopTransform();
                }
            }
            break;
        case DecorKind::Bench:
            Box(b, Palette::wood, Vec3(0, 0.45f, 0), Vec3(1.6f, 0.08f, 0.5f), 0.03f);
            Box(b, Palette::wood, Vec3(0, 0.8f, -0.22f), Vec3(1.6f, 0.35f, 0.07f), 0.03f, Vec3(-10, 0, 0));
            for (float x : {-0.65f, 0.65f}) Box(b, Palette::charcoal, Vec3(x, 0.22f, 0), Vec3(0.08f, 0.45f, 0.45f), 0.02f);
            if (level >= 1) {
                // Armrests and a flower pot at each end.
                for (float x : {-0.78f, 0.78f}) Box(b, Palette::woodDark, Vec3(x, 0.62f, 0), Vec3(0.08f, 0.06f, 0.5f), 0.02f);
                for (float x : {-1.1f, 1.1f}) {
                    b.SetColor(Palette::enemyOrange);
                    b.PushTransform(Vec3(x, 0, 0));
                    b.AddFrustum(0.16f, 0.2f, 0.35f, 8);
                    b.PopTransform();
                    b.SetColor(Palette::leaf);
                    b.PushTransform(Vec3(x, 0.45f, 0));
                    b.AddIcosphere(0.2f, 1);
                    b.PopTransform();
                }
            }
            break;
        case DecorKind::FlowerBed:
            Box(b, Palette::woodDark, Vec3(0, 0.15f, 0), Vec3(1.6f, 0.3f, 0.8f), 0.04f);
            Box(b, Palette::hairBrown, Vec3(0, 0.3f, 0), Vec3(1.45f, 0.05f, 0.65f), 0.02f);
            for (int i = 0; i < 8; ++i) {
                const Color petals[4] = {Palette::pink, Palette::bombYellow, Palette::pastelLilac, Palette::enemyRed};
                b.SetColor(petals[i % 4]);
                // Blooms advance 0.17 in x and alternate between a back and a front row, the front
                // one 0.05 higher. As the four colours cycle in step, pink and lilac always fall
                // in the back row, yellow and red in the front.
                b.PushTransform(Vec3(-0.6f + 0.17f * i, 0.45f + 0.05f * (i % 2), (i % 2 ? 0.15f : -0.15f)));
                b.AddIcosphere(0.12f, 0);
                b.PopTransform();
            }
            if (level >= 1) {
                // A trimmed shrub in the middle and a second row of blooms.
                b.SetColor(Palette::leaf);
                b.PushTransform(Vec3(0, 0.6f, 0));
                b.AddIcosphere(0.28f, 1);
                b.PopTransform();
                for (int i = 0; i < 6; ++i) {
                    b.SetColor(i % 2 ? Palette::white : Palette::pink);
                    // Six blooms from x -0.55 to 0.55 at z 0.28, in front of the first front row
                    // at 0.15 and still over the soil, whose edge is at 0.325.
                    b.PushTransform(Vec3(-0.55f + 0.22f * i, 0.4f, 0.28f));
                    b.AddIcosphere(0.1f, 0);
                    b.PopTransform();
                }
            }
            break;
        case DecorKind::Signpost:
            Box(b, Palette::wood, Vec3(0, 0.7f, 0), Vec3(0.12f, 1.4f, 0.12f), 0.02f);
            Box(b, Palette::cream, Vec3(0.2f, 1.15f, 0.08f), Vec3(0.8f, 0.28f, 0.06f), 0.03f, Vec3(0, 0, -5));
            Box(b, Palette::cream, Vec3(-0.15f, 0.8f, 0.08f), Vec3(0.7f, 0.24f, 0.06f), 0.03f, Vec3(0, 0, 6));
            if (level >= 1) {
                // A third board and a lantern on top.
                Box(b, Palette::cream, Vec3(0.1f, 0.5f, -0.08f), Vec3(0.7f, 0.22f, 0.06f), 0.03f, Vec3(0, 180, -4));
                Box(b, Palette::pastelLemon, Vec3(0, 1.55f, 0), Vec3(0.2f, 0.22f, 0.2f), 0.04f);
                b.SetColor(Palette::charcoal);
                b.PushTransform(Vec3(0, 1.7f, 0));
                b.AddCone(0.16f, 0.12f, 4);
                b.PopTransform();
            }
            break;
        case DecorKind::Statue:
            Box(b, Palette::stone, Vec3(0, 0.3f, 0), Vec3(0.9f, 0.6f, 0.9f), 0.05f);
            // This gold also colours the head, which is added without a SetColor of its own; a
            // solid of another colour between the two would change it.
            b.SetColor(Palette::gold);
            b.PushTransform(Vec3(0, 1.0f, 0));
            b.AddCapsule(0.25f, 0.9f, 8, 2);
            b.PopTransform();
            b.PushTransform(Vec3(0, 1.65f, 0));
            b.AddRoundedBox(Vec3(0.45f), 0.12f, 2);
            b.PopTransform();
            if (level >= 1) {
                // A wider step under the plinth and a star held high.
                Box(b, Palette::stoneDark, Vec3(0, 0.05f, 0), Vec3(1.3f, 0.1f, 1.3f), 0.04f);
                // The arm leans outwards by 20 degrees, so its upper end comes to about x 0.45, y
                // 1.78. The star's centre is set just beyond that point and has to move along with
                // the arm.
                Box(b, Palette::gold, Vec3(0.35f, 1.5f, 0), Vec3(0.12f, 0.6f, 0.12f), 0.04f, Vec3(0, 0, -20));
                b.SetColor(Palette::bombYellow);
                b.PushTransform(Vec3(0.48f, 1.95f, 0));
                b.AddIcosphere(0.16f, 0);
                b.PopTransform();
            }
            break;
        }
        b.PopTransform();
    });
}
} // namespace

GameObject* IslandModels::Building(BuildingKind kind, int level, Transform* parent) {
    // Indexed by the enum's number, so the order must match BuildingKind, and a new kind needs a
    // name here as well as a case in BuildingMesh.
    static const char* names[] = {"House", "Barn", "Windmill", "Shop", "Lighthouse", "Well"};
    GameObject* go = K::Part(names[static_cast<int>(kind)], parent, BuildingMesh(kind, level), Vec3(0));
    if (kind == BuildingKind::Windmill) {
        // The sails are a separate part so they can turn.
        const float grow = 1.0f + 0.15f * std::min(level, 4);
        auto sails = K::Mesh("island/windmill-sails", [](MeshBuilder& b) {
            b.SetColor(Palette::woodDark);
            b.AddCylinder(0.12f, 0.2f, 6);
            for (int i = 0; i < 4; ++i) {
                // Each arm is modelled pointing up and then turned by 0, 90, 180 or 270 degrees.
                // This outer transform stays pushed while the spar and the cloth push theirs,
                // hence the two pops at the end. The cloth lies to one side of the spar, so the
                // four arms follow each other round.
                b.PushTransform(Vec3(0), Quaternion::Euler(0, 0, 90.0f * i));
                b.SetColor(Palette::wood);
                b.PushTransform(Vec3(0, 0.75f, 0));
                b.AddBox(Vec3(0.08f, 1.5f, 0.05f));
                b.PopTransform();
                b.SetColor(Palette::white);
                b.PushTransform(Vec3(0.17f, 0.85f, 0));
                b.AddBox(Vec3(0.3f, 1.2f, 0.03f));
                b.PopTransform();
                b.PopTransform();
            }
        });
        K::Part("Sails", go->transform(), sails, Vec3(0, 2.3f * grow, 0.75f * grow), Vec3(90, 0, 0));
    }
    return go;
}

GameObject* IslandModels::Decoration(DecorKind kind, int level, Transform* parent) {
    // Has to list the names in the order of DecorKind, as the enum's number is the index.
    static const char* names[] = {"Fountain", "LampPost", "Bench", "FlowerBed", "Signpost", "Statue"};
    return K::Part(names[static_cast<int>(kind)], parent, DecorMesh(kind, level), Vec3(0));
}

GameObject* IslandModels::Ground(float radius, Transform* parent) {
    // The radius is written with six decimals, so radii that differ by less than that share a key.
    auto mesh = K::Mesh("island/ground/" + std::to_string(radius), [radius](MeshBuilder& b) {
        b.SetColor(Palette::grass);
        // The three profiles share their end points, (radius, 0) and (radius + 2.6, -0.9), and all
        // use 28 segments, so grass, beach and underside meet without cracks. For a radius of 10
        // the grass ends at 10 and the beach at 12.6. Change a shared point or the segment count
        // in every profile that uses it.
        b.AddLathe({{radius, 0}, {0, 0}}, 28);
        b.SetColor(Palette::sand);
        b.AddLathe({{radius + 2.6f, -0.9f}, {radius + 2.0f, -0.3f}, {radius, 0}}, 28);
        b.SetColor(Palette::sandDark);
        // Read from this profile back up to the grass, the points run from the axis at the bottom,
        // outwards and up to the axis at the top, the same direction as the closed lathes above.
        b.AddLathe({{0, -2.5f}, {radius + 1.5f, -2.0f}, {radius + 2.6f, -0.9f}}, 28);
    });
    return K::Part("IslandGround", parent, mesh, Vec3(0));
}

} // namespace content
