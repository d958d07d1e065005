// Toolkit view costs: a frame of a recycling list scrolling through 1,000 rows, and a frame of a
// looping snapping strip drifting past its panels.
#include "engine/core/Engine.h"
#include "engine/kit/IRecyclingListDataSource.h"
#include "engine/kit/RecyclingCellView.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
// Feeds a recycling list from a fixed data source and, in a second benchmark, lets a looping strip
// drift by itself. The list asks Rows for the count, the size of each row and a cell, and Rows
// passes the cell request back to the list with its one template. Each benchmark initialises and
// shuts down its own application.
struct Rows : IRecyclingListDataSource {
    RecyclingCellView* tpl = nullptr;
    int GetNumberOfCells(RecyclingListView&) override { return 1000; }
    // Heights cycle through 180, 200, 220 and 240, so rows differ in size and average 210.
    float GetCellViewSize(RecyclingListView&, int i) override { return 180.0f + (i % 4) * 20.0f; }
    RecyclingCellView* GetCellView(RecyclingListView& list, int, int) override { return list.GetCellView(tpl); }
};

void BM_RecyclingListScrollFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Application::Init(ApplicationDef{});
    Canvas* canvas = Canvas::Create("ui");
    ScrollRect* scroll = UiBuilder::AddScrollView(canvas->rectTransform(), "list", {1000, 1600}, {0, 0}, false, true);
    auto* list = scroll->gameObject()->AddComponent<RecyclingListView>();
    list->SetLookAheadBefore(400);
    list->SetLookAheadAfter(400);
    Rows rows;
    rows.tpl = RectTransform::Create("row")->gameObject()->AddComponent<RecyclingCellView>();
    // The template only serves as a source for cells, so it is switched off and does not show as a
    // row itself.
    rows.tpl->gameObject()->SetActive(false);
    // The list gets the address of a local, so rows has to live until Shutdown at the end of this
    // function.
    list->SetDataSource(&rows);
    list->ReloadData();
    float pos = 0;
    for (auto _ : state) {
        pos += 57.0f; // several rows cross the edges every few frames
        // Past the end the list jumps back to the top, which replaces the visible rows in a single
        // frame.
        if (pos > list->scrollSize()) pos = 0;
        list->SetScrollPosition(pos);
        Application::Step(1.0f / 60.0f);
    }
    state.counters["cells"] = static_cast<double>(list->activeCells().size());
    Application::Shutdown();
}
BENCHMARK(BM_RecyclingListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrollSnapDriftFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Warning);
    Application::Init(ApplicationDef{});
    Canvas* canvas = Canvas::Create("ui");
    ScrollRect* scroll = UiBuilder::AddScrollView(canvas->rectTransform(), "strip", {1080, 600});
    auto* snap = scroll->gameObject()->AddComponent<ScrollSnap>();
    snap->SetLoop(true);
    snap->SetPanelWidth(360);
    RectTransform* tpl = RectTransform::Create("card");
    tpl->SetSizeDelta({340, 560});
    // The same card is handed over twelve times. At 360 per panel that makes 4320, four times the
    // 1080 wide view.
    for (int i = 0; i < 12; ++i) snap->AddToBack(tpl->gameObject());
    snap->SetDriftSpeed(4000);
    for (auto _ : state) Application::Step(1.0f / 60.0f);
    Application::Shutdown();
}
BENCHMARK(BM_ScrollSnapDriftFrame)->Unit(benchmark::kMicrosecond);
} // namespace
