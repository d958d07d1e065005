// Per-frame costs of the foundation's visual helpers.
#include "foundation/MeshTransform.h"

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

/// One frame of a morph between two meshes of `n` vertices while the range moves.
void BM_MeshTransformFrame(benchmark::State& state) {
    ApplicationDef def;
    def.headless = true;
    Application::Init(def);
    const auto n = static_cast<size_t>(state.range(0));
    auto from = std::make_shared<Mesh>("from");
    auto to = std::make_shared<Mesh>("to");
    std::vector<Vec3> a(n), b(n);
    for (size_t i = 0; i < n; ++i) {
        a[i] = Vec3(static_cast<float>(i), 0, 0);
        b[i] = Vec3(0, static_cast<float>(i), 1);
    }
    from->SetVertices(std::move(a));
    to->SetVertices(std::move(b));
    GameObject* go = GameObject::Create("Morph");
    go->AddComponent<MeshFilter>();
    auto* morph = go->AddComponent<MeshTransform>();
    morph->meshFrom = from;
    morph->meshTo = to;
    Application::Step(1.0f / 60.0f);
    float t = 0.0f;
    for (auto _ : state) {
        t = t >= 1.0f ? 0.0f : t + 0.01f;
        morph->range = t;
        Application::Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
    Application::Shutdown();
}
BENCHMARK(BM_MeshTransformFrame)->Arg(0)->Arg(500)->Arg(5000); // 0: the bare frame

} // namespace
