#pragma once
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResources.h"
#include "engine/render/IconCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/testkit/TestApp.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace rendertest {

/// A headless frame loop plus the offscreen window (kept for the whole test binary): frames are
/// stepped by the test and read back as pixels.
class RenderTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        engine::WindowDef def;
        def.width = 320;
        def.height = 320;
        def.offscreen = true;
        window = engine::Window::Create(def);
        ASSERT_NE(window, nullptr) << "the offscreen window could not open";
        engine::RenderSystem::Startup();
        engine::RenderSettings::Reset();
    }

    /// Renders the current state and reads it back.
    void Capture() {
        Step(1);
        ASSERT_TRUE(window->ReadPixels(pixels, width, height));
        // NIMBREL_RENDER_SHOTS=dir keeps each test's frame for a look.
        if (const char* dir = std::getenv("NIMBREL_RENDER_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            window->SaveScreenshot(std::string(dir) + "/" + info->name() + ".png");
        }
    }
    /// RGB in [0, 1] at a pixel counted from the top-left (as ReadPixels returns rows).
    engine::Vec3 PixelTopDown(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return engine::Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    /// Pixel where a world point lands for `cam`.
    engine::Vec3 PixelAt(const engine::Camera* cam, const engine::Vec3& world) const {
        engine::Vec3 s = cam->WorldToScreenPoint(world);
        return PixelTopDown(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    }

    static std::shared_ptr<engine::Mesh> Cube() {
        static std::shared_ptr<engine::Mesh> cube = [] {
            engine::MeshBuilder b;
            b.AddBox(engine::Vec3(1.0f));
            return b.Build("TestCube");
        }();
        return cube;
    }
    /// A sphere of diameter 1 with more vertices than the CPU merge takes: drawn instanced.
    static std::shared_ptr<engine::Mesh> BigSphere() {
        static std::shared_ptr<engine::Mesh> sphere = [] {
            engine::MeshBuilder b;
            b.AddSphere(0.5f, 32, 24);
            return b.Build("BigSphere");
        }();
        return sphere;
    }
    static engine::MeshRenderer* AddBox(const char* name, const engine::Vec3& pos, const engine::Vec3& scale,
                                        std::shared_ptr<engine::Material> mat) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(Cube());
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(mat));
        return r;
    }
    /// A camera at `pos` looking at `target`.
    static engine::Camera* AddCamera(const engine::Vec3& pos, const engine::Vec3& target) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(pos);
        go->transform()->LookAt(target);
        return go->AddComponent<engine::Camera>();
    }
    static engine::Light* AddSun(const engine::Vec3& euler) {
        engine::GameObject* go = engine::GameObject::Create("Sun");
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<engine::Light>();
    }

    engine::Window* window = nullptr;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
};

inline float Luma(const engine::Vec3& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

} // namespace rendertest
