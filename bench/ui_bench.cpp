// UI cost of one frame for a busy screen: 300 graphics (panels, buttons, rich-text labels, icons)
// in nested layout groups and a masked list, on a 1080 x 1920 screen, headless (CPU only).
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

/// Builds the screen once per benchmark; returns the number of graphics.
int BuildScreen() {
    ApplicationDef def;
    Application::Init(def);
    Screen::SetHeadlessSize(1080, 1920);
    if (!UiSystem::Install()) return 0;
    RectTransform* root = Canvas::Create("Bench")->rectTransform();
    RectTransform* list = UiBuilder::AddRect(root, "List", {1000, 1800});
    list->gameObject()->AddComponent<RectMask2D>();
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(8);
    v->SetChildControlWidth(true);
    v->SetChildControlHeight(true);
    v->SetChildForceExpandHeight(false);
    // 30 rows of 10 graphics: row panel, icon with a "new" dot, rich label, price label, button (lip,
    // face, gloss, label), badge.
    for (int i = 0; i < 30; ++i) {
        Image* row = UiBuilder::AddRounded(list, "Row", UiBuilder::kPanel, {1000, 110}, 24);
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(110);
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetPadding({16, 16, 8, 8});
        h->SetSpacing(12);
        h->SetChildControlWidth(true);
        h->SetChildControlHeight(true);
        RectTransform* r = row->rectTransform();
        Image* icon = UiBuilder::AddImage(r, "Icon", UiSprites::Get("circle"), UiBuilder::kBlue, {90, 90});
        UiBuilder::AddImage(icon->rectTransform(), "New", UiSprites::Get("circle"), {1, 0.3f, 0.3f, 1}, {24, 24},
                            {-6, -6}, {1, 1});
        UiBuilder::AddLabel(r, "Name", "<b>Pet</b> number " + std::to_string(i), 40, UiBuilder::kOutline,
                            TextAnchor::MiddleLeft, 0);
        UiBuilder::AddLabel(r, "Price", "<sprite=0> " + std::to_string(250 * i), 40, {1, 1, 1, 1},
                            TextAnchor::MiddleCenter, 4);
        UiBuilder::AddButton(r, "Buy", "BUY", UiBuilder::kGreen, {200, 90});
        UiBuilder::AddImage(r, "Badge", UiSprites::Get("star"), UiBuilder::kOrange, {50, 50});
    }
    UiSystem::UpdateLayout();
    UiDrawList warm;
    UiSystem::BuildDrawList(warm, 1080, 1920);
    int graphics = 0;
    for (auto* g : root->gameObject()->GetComponentsInChildren<Graphic>()) graphics += g != nullptr;
    return graphics;
}

void TearDown() {
    Application::Shutdown();
    UiSystem::Uninstall();
}

void BM_UiLayout(benchmark::State& state) {
    int graphics = BuildScreen();
    for (auto _ : state) UiSystem::UpdateLayout();
    state.counters["graphics"] = graphics;
    TearDown();
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList(benchmark::State& state) {
    int graphics = BuildScreen();
    UiDrawList list;
    for (auto _ : state) {
        UiSystem::BuildDrawList(list, 1080, 1920);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["graphics"] = graphics;
    state.counters["quads"] = list.quadCount();
    state.counters["batches"] = static_cast<double>(list.batches().size());
    TearDown();
}
BENCHMARK(BM_UiDrawList)->Unit(benchmark::kMicrosecond);

/// What the UI costs the CPU in one frame: layout, a held finger's hit test and the draw list.
void BM_UiFrame(benchmark::State& state) {
    int graphics = BuildScreen();
    UiDrawList list;
    for (auto _ : state) {
        UiSystem::UpdateLayout();
        benchmark::DoNotOptimize(EventSystem::Raycast({540, 960}).isValid());
        UiSystem::BuildDrawList(list, 1080, 1920);
    }
    state.counters["graphics"] = graphics;
    TearDown();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

} // namespace
