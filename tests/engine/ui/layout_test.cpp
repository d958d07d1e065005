/*
 * Checks how layout groups size and place children. Each test builds a small tree under a new
 * canvas, runs Step so that layout is applied, and then reads the rectangles back. Wanted sizes
 * come from LayoutElement or Text, and the group shares out its own space from them. After
 * changing a size or a group setting, the tests run Step again before reading.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiTest;

namespace {

using Layout = UiTest;

// A negative size stands for not set, so leaving flexH at -1 gives the child no claim on spare
// height.
RectTransform* Child(RectTransform* parent, const char* name, float minH, float prefH, float flexH = -1) {
    RectTransform* rt = RectTransform::Create(name, parent);
    auto* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->SetMinHeight(minH);
    e->SetPreferredHeight(prefH);
    e->SetFlexibleHeight(flexH);
    return rt;
}

// rect() is relative to the pivot, so adding the local position gives the rectangle in the
// parent's space, with the parent's pivot as origin.
Rect InParent(const RectTransform* rt) {
    Rect r = rt->rect();
    Vec2 p(rt->transform()->localPosition());
    return {r.x + p.x, r.y + p.y, r.width, r.height};
}

TEST_F(Layout, VerticalGroupStacksChildrenByTheirLayoutSizes) {
    RectTransform* list = UiBuilder::AddRect(MakeCanvas()->rectTransform(), "List", {400, 1000});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: 10 shows up in xMin, 30 in yMax, and 10 + 20 comes
    // off the width.
    v->SetPadding({10, 20, 30, 40});
    v->SetSpacing(5);
    v->SetChildControlWidth(true);
    v->SetChildControlHeight(true);
    v->SetChildForceExpandHeight(false);
    RectTransform* a = Child(list, "A", 100, 200);
    RectTransform* b = Child(list, "B", 50, -1); // preferred falls back to min
    // At 999 high, Hidden or Ignored would upset the positions and the shrink sums below if the
    // group counted either of them.
    RectTransform* hidden = Child(list, "Hidden", 999, 999);
    hidden->gameObject()->SetActive(false);
    RectTransform* ignored = Child(list, "Ignored", 999, 999);
    ignored->GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    Step();
    Rect ra = InParent(a), rb = InParent(b);
    // The list's top edge is at +500.
    EXPECT_FLOAT_EQ(ra.yMax(), 500 - 30);
    EXPECT_FLOAT_EQ(ra.height, 200);
    EXPECT_FLOAT_EQ(rb.yMax(), ra.yMin() - 5);
    EXPECT_FLOAT_EQ(rb.height, 50);
    EXPECT_FLOAT_EQ(ra.xMin(), -200 + 10);
    EXPECT_FLOAT_EQ(ra.width, 400 - 30);

    // Too little room: children shrink from preferred towards min, in proportion.
    list->SetSizeDelta({400, 30 + 40 + 5 + 100 + 50 + 50}); // halfway between the min and preferred totals
    // Padding takes 70 and spacing 5, which leaves 200 for minimums of 150 and preferred sizes of
    // 250. Half of that 100 gap is covered, so A gets 100 + 50, while B has no gap of its own and
    // stays at 50.
    Step();
    EXPECT_FLOAT_EQ(a->rect().height, 150);
    EXPECT_FLOAT_EQ(b->rect().height, 50);
}

TEST_F(Layout, SpareRoomGoesToFlexibleChildrenOrToForcedExpansion) {
    RectTransform* list = UiBuilder::AddRect(MakeCanvas()->rectTransform(), "List", {100, 600});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlHeight(true);
    v->SetChildForceExpandHeight(false);
    RectTransform* fixed = Child(list, "Fixed", 0, 100);
    RectTransform* grow = Child(list, "Grow", 0, 100, 1);
    Step();
    EXPECT_FLOAT_EQ(fixed->rect().height, 100);
    // The 400 left over after two preferred heights of 100 goes entirely to Grow, the one child
    // with a flexible height.
    EXPECT_FLOAT_EQ(grow->rect().height, 500);
    grow->GetComponent<LayoutElement>()->SetFlexibleHeight(-1);
    // With no flexible child left, forced expansion splits the spare 400 evenly, 200 on top of
    // each 100.
    v->SetChildForceExpandHeight(true);
    Step();
    EXPECT_FLOAT_EQ(fixed->rect().height, 300);
    EXPECT_FLOAT_EQ(grow->rect().height, 300);
}

TEST_F(Layout, HorizontalContentFitsItsChildrenForAScrollView) {
    RectTransform* content = UiBuilder::AddRect(MakeCanvas()->rectTransform(), "Content", {10, 200}, {0, 0}, {0, 1});
    auto* h = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetSpacing(20);
    h->SetPadding({15, 15, 0, 0});
    h->SetChildAlignment(TextAnchor::MiddleCenter);
    // The group works out the preferred width and the fitter writes it to the content, replacing
    // the 10 given above.
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) UiBuilder::AddRect(content, "Page", {300, 100});
    Step();
    // Five pages have four gaps: 15 + 1500 + 80 + 15 = 1610.
    EXPECT_FLOAT_EQ(content->rect().width, 15 + 5 * 300 + 4 * 20 + 15);
    // Children keep their own size (no control) and sit centred across.
    RectTransform* third = content->transform()->GetChild(2)->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(third->rect().size(), Vec2(300, 100));
    Rect r = InParent(third);
    // The content's pivot is its top-left corner, so x counts from the left edge in strides of 300
    // + 20, and the middle of the 200 height is at y = -100.
    EXPECT_FLOAT_EQ(r.xMin(), 15 + 2 * 320);
    EXPECT_FLOAT_EQ(r.center().y, -100);
}

TEST_F(Layout, TextReportsItsPreferredHeightToTheGroup) {
    RectTransform* list = UiBuilder::AddRect(MakeCanvas()->rectTransform(), "List", {300, 1000});
    auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlWidth(true);
    v->SetChildControlHeight(true);
    v->SetChildForceExpandHeight(false);
    Text* t = UiBuilder::AddLabel(list, "Para", "one two three four five six seven eight nine ten", 40);
    Step();
    // At least three lines show that the text wrapped to the width set by the group, so the height
    // compared next is that of wrapped text.
    EXPECT_GT(t->layout().lineCount(), 2);
    EXPECT_NEAR(t->rectTransform()->rect().height, t->preferredHeight(), 0.5f);
    EXPECT_NEAR(t->rectTransform()->rect().width, 300, 0.5f);
}

} // namespace
