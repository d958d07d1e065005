// The pet screen with all 30 species owned: the pet list swiped page by page and the pet book
// scrolled top to bottom and back, one frame (layout and draw list included) per step.
#include "bench/BenchGame.h"

#include "collection/AnimalData.h"
#include "collection/AnimalsList.h"
#include "collection/AnimalsTable.h"
#include "collection/PetScreen.h"
#include "collection/PetdexManager.h"
#include "collection/SwipeControl.h"
#include "content/game/CollectionPrefabs.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

/// Arg 0: 0 the pet list, 1 the pet book.
void BM_PetScreenScroll(benchmark::State& state) {
    if (!bench::StartHeadlessUi(state)) return;
    Input::Install();
    content::RegisterCollectionPrefabs();
    for (AnimalsTable* t : AnimalsTable::All())
        for (AnimalData* a : t->animals) a->Unlock();
    auto* screen = Object::Instantiate(Prefab::Find(PetScreen::kPrefabPath))->GetComponent<PetScreen>();
    const bool book = state.range(0) != 0;
    screen->Show(book ? PetScreen::Book : PetScreen::Pets);
    UiDrawList list;
    auto step = [&] {
        Application::Step(1.0f / 60.0f);
        UiSystem::BuildDrawList(list, 1080, 1920);
    };
    Tessaly::UI::SwipeControl* swipe = screen->animalsList->swipeControl.get();
    RecyclingListView* scroller = screen->petdex->scroller.get();
    int frame = 0;
    // One pass: every page (or every row) in view, then back; the warm-up pass grows the pools.
    auto advance = [&] {
        ++frame;
        if (book) {
            const float range = scroller->scrollSize();
            const float t = static_cast<float>(frame % 240) / 120.0f;
            scroller->SetScrollPosition(range * (t <= 1.0f ? t : 2.0f - t));
        } else if (frame % 30 == 0) {
            const int n = swipe->lengthPage;
            const int i = (frame / 30) % (2 * n - 2);
            swipe->SwipeToPage(i < n ? i : 2 * n - 2 - i);
        }
        step();
    };
    for (int i = 0; i < 480; ++i) advance();
    const long long before = BenchAllocations();
    for (auto _ : state) advance();
    const long long allocations = BenchAllocations() - before;
    int owned = 0;
    for (const AnimalsTable* t : AnimalsTable::All()) owned += t->UnlockedCount();
    state.counters["owned"] = owned;
    if (book) state.counters["rows"] = static_cast<double>(screen->petdex->rows.size());
    else state.counters["pages"] = swipe->lengthPage;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    Application::Shutdown();
    UiSystem::Uninstall();
    Input::Uninstall();
}
BENCHMARK(BM_PetScreenScroll)->ArgNames({"book"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
