#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

TEST_F(RenderTest, LitRedCubeOnGreyFloorShowsRedAndADarkerShadowBesideIt) {
    Camera* cam = AddCamera(Vec3(0, 6, -6), Vec3(0, 0, 0));
    Light* sun = AddSun(Vec3(50, -30, 0));
    sun->SetShadowStrength(1.0f);
    AddBox("Floor", Vec3(0, -0.1f, 0), Vec3(12, 0.2f, 12), Material::Create("Lit", Color(0.6f, 0.6f, 0.6f, 1)));
    AddBox("Cube", Vec3(0, 0.5f, 0), Vec3(1.0f), Material::Create("Lit", Color(0.9f, 0.1f, 0.1f, 1)));
    Capture();

    Vec3 centre = PixelAt(cam, Vec3(0, 0.5f, 0));
    EXPECT_GT(centre.r, 0.35f);
    EXPECT_GT(centre.r, centre.g * 2.5f);
    EXPECT_GT(centre.r, centre.b * 2.5f);

    // The shadow falls away from the light: along its horizontal direction from the cube.
    Vec3 d = sun->direction();
    Vec3 away = glm::normalize(Vec3(d.x, 0, d.z));
    Vec3 shadowed = PixelAt(cam, Vec3(0, 0, 0) + away * 1.2f);
    Vec3 lit = PixelAt(cam, Vec3(0, 0, 0) - away * 2.5f);
    EXPECT_LT(Luma(shadowed), Luma(lit) * 0.8f) << "shadow " << Luma(shadowed) << " lit " << Luma(lit);
    // Grey stays grey in shadow, and no pure black.
    EXPECT_NEAR(shadowed.r, shadowed.g, 0.08f);
    EXPECT_GT(Luma(shadowed), 0.08f);
}
