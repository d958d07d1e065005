#include "UiFixture.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations while `g_counting` is set (this test binary only). The sanitizers bring
// their own allocator, so there the count is not taken. GCC cannot see that the replaced new and
// delete pair malloc with free.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define NIMBREL_COUNT_ALLOCATIONS 0
#else
#define NIMBREL_COUNT_ALLOCATIONS 1
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

using namespace engine;
using uitest::UiTest;

namespace {

using SteadyFrame = UiTest;

TEST_F(SteadyFrame, LayoutHitTestsAndDrawListDoNotAllocateOnceWarm) {
    if (!NIMBREL_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is in charge";
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* list = UiBuilder::AddRect(root, "List", {900, 1600});
    list->gameObject()->AddComponent<RectMask2D>();
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlWidth(true);
    v->SetChildControlHeight(true);
    v->SetSpacing(10);
    int clicks = 0;
    for (int i = 0; i < 12; ++i) {
        Image* row = UiBuilder::AddRounded(list, "Row", UiBuilder::kPanel, {900, 120}, 24);
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(120);
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->SetChildControlWidth(true);
        UiBuilder::AddLabel(row->rectTransform(), "Name", "<sprite=0> Row <b>" + std::to_string(i) + "</b>", 40);
        Button* b = UiBuilder::AddButton(row->rectTransform(), "Buy", "BUY", UiBuilder::kGreen, {200, 100});
        b->onClick.AddListener([&clicks] { ++clicks; });
    }
    // A finger held on a button: hit tests and enter/exit run every frame.
    InputInjector::PointerDown({540, 960});
    Step(5);
    UiDrawList draw;
    UiSystem::BuildDrawList(draw, 1080, 1920);
    g_counting = true;
    ::operator delete(::operator new(16)); // the counter counts
    ASSERT_EQ(g_allocations.exchange(0), 1);
    for (int i = 0; i < 3; ++i) {
        UiSystem::UpdateLayout();
        EventSystem::Process();
        UiSystem::BuildDrawList(draw, 1080, 1920);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_GT(draw.quadCount(), 100u);
}

} // namespace
