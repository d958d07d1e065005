// Snapping scroll view and recycling list view.
#include "engine/kit/IRecyclingListDataSource.h"
#include "engine/kit/RecyclingCellView.h"
#include "engine/kit/RecyclingListView.h"
#include "engine/kit/ScrollSnap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiBuilder.h"
#include "tests/testkit/TestApp.h"

#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr float kPanel = 600.0f;

/// A 600 x 400 snapping view with `n` panels, settled on panel 0; centrings are recorded.
class ScrollSnapTest : public testkit::TestApp {
protected:
    // Builds a fresh canvas, view and snap component. The same inactive template is handed in n
    // times, so each AddToBack has to make its own copy to give n panels.
    void Make(int n, bool loop) {
        canvas = Canvas::Create("ui");
        scroll = UiBuilder::AddScrollView(canvas->rectTransform(), "snap", {kPanel, 400});
        snap = scroll->gameObject()->AddComponent<ScrollSnap>();
        snap->SetLoop(loop);
        RectTransform* tpl = RectTransform::Create("panel");
        tpl->SetSizeDelta({kPanel, 400});
        tpl->gameObject()->SetActive(false);
        for (int i = 0; i < n; ++i) snap->AddToBack(tpl->gameObject());
        snap->onPanelCentered += [this](int c, int s) { centred.push_back({c, s}); };
        Step();
        // Drops what was reported while settling on panel 0, so each test counts only its own
        // centrings.
        centred.clear();
    }
    // The content moves left as the view advances, so its x is negated; panel k rests at k * 600
    // without wrapping.
    float Offset() const { return -scroll->content()->anchoredPosition().x; }
    /// Drags the content left by `units` reference pixels over ten frames, holds, releases.
    void DragLeft(float units) {
        RectTransform* view = scroll->viewport();
        // Pointer positions are screen pixels, so reference units are multiplied by the canvas
        // scale.
        float scale = canvas->scaleFactor();
        PointerEventData e;
        e.position = view->WorldToScreenPoint(view->transform()->position());
        Vec2 start = e.position;
        scroll->OnBeginDrag(e);
        for (int k = 1; k <= 10; ++k) {
            // Each position is taken from the start point, so rounding does not add up over the
            // ten steps; with 840 units, step 5 is 420 to the left.
            e.position = start - Vec2(units * scale * k / 10.0f, 0);
            scroll->OnDrag(e);
            Step();
        }
        Step(30); // holding still lets the fling speed die away
        scroll->OnEndDrag(e);
    }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnap* snap = nullptr;
    std::vector<std::pair<int, int>> centred;
};

TEST_F(ScrollSnapTest, ReleasedDragSnapsToNearestPanelAndReportsOnce) {
    Make(5, false);
    // 1.4 * 600 is 840, which lies 240 from panel 1 at 600 and 360 from panel 2 at 1200, so it
    // snaps back to panel 1.
    DragLeft(kPanel * 1.4f);
    EXPECT_TRUE(centred.empty()) << "nothing is centred while dragging";
    StepSeconds(1.0f);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0], std::make_pair(1, 1));
    EXPECT_NEAR(Offset(), kPanel, 0.01f);
    StepSeconds(0.5f);
    EXPECT_EQ(centred.size(), 1u) << "a resting view does not report again";

    // The release comes at 600 + 180 = 780, still nearest to panel 1. The way back counts as a new
    // centring, so panel 1 is reported again.
    DragLeft(kPanel * 0.3f); // not far enough to leave panel 1
    StepSeconds(1.0f);
    ASSERT_EQ(centred.size(), 2u);
    EXPECT_EQ(centred[1], std::make_pair(1, 1));
}

TEST_F(ScrollSnapTest, NextAndPreviousWrapOnlyWhenLooping) {
    struct Case {
        bool loop;
        int from;
        bool next;
        int expect; // centred panel afterwards, -1: no move and no report
        int moved;  // panels the content travelled, leftwards positive
    } cases[] = {
        {true, 2, true, 0, 1},   // forward past the end keeps moving the same way
        {true, 0, false, 2, -1}, // backward past the start
        {false, 2, true, -1, 0}, // stops at the end
        {false, 0, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " from " << c.from << (c.next ? " next" : " prev"));
        Make(3, c.loop);
        // Jumps to the starting panel; the Step and clear after it keep that centring out of the
        // case's result.
        snap->GoToPanel(c.from, true);
        Step();
        centred.clear();
        float before = Offset();
        if (c.next) snap->NextPanel();
        else snap->PreviousPanel();
        StepSeconds(1.0f);
        if (c.expect < 0) {
            EXPECT_TRUE(centred.empty());
        } else {
            ASSERT_EQ(centred.size(), 1u);
            EXPECT_EQ(centred[0], std::make_pair(c.expect, c.expect));
        }
        // A wrapped move keeps its direction: from panel 2 at 1200, next goes on to 1800 instead
        // of back to 0, and from panel 0, previous goes to -600.
        EXPECT_NEAR(Offset(), before + c.moved * kPanel, 0.01f);
        // The centred panel is drawn in the middle of the view, wrapped round when looping.
        int shown = c.expect < 0 ? c.from : c.expect;
        // A panel's x is its middle, half a panel past the offset. After wrapping to 1800, panel 0
        // must therefore have moved to 2100.
        EXPECT_NEAR(snap->GetPanel(shown)->anchoredPosition().x, Offset() + kPanel * 0.5f, 0.01f);
        // Make builds another canvas for the next case, so this one is removed at once.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(ScrollSnapTest, DriftSlowsThenSnapsAndDotsFollow) {
    Make(4, true);
    auto* dots = RectTransform::Create("dots", canvas->rectTransform())->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    auto addDot = [&] {
        Toggle* t = RectTransform::Create("dot", dots->rectTransform())->gameObject()->AddComponent<Toggle>();
        t->SetGroup(dots);
        toggles.push_back(t);
    };
    for (int i = 0; i < 4; ++i) addDot();
    snap->SetPagination(dots);
    // At 2000 units a second half a second covers about 1000, so panels pass the middle without
    // being reported.
    snap->SetDriftSpeed(2000);
    StepSeconds(0.5f);
    EXPECT_TRUE(centred.empty()) << "a steady drift never settles";
    // From here the drift loses speed, and once it has died out the view snaps and reports once.
    snap->SetDecelerationRate(0.15f);
    StepSeconds(4.0f);
    ASSERT_EQ(centred.size(), 1u);
    // Where the drift ends is not fixed in the test, so the panel is read from the report and the
    // rest is checked against it.
    int c = centred[0].first;
    EXPECT_EQ(snap->driftSpeed(), 0.0f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(toggles[i]->isOn(), i == c) << "dot " << i;

    // Adding in front keeps the same panel in view; tapping a dot goes to its panel.
    RectTransform* extra = RectTransform::Create("extra", canvas->rectTransform());
    // The fifth dot comes before the fifth panel, so there is a dot for every panel when the panel
    // is inserted.
    addDot();
    snap->AddPanel(extra, 0);
    StepSeconds(0.5f);
    // Inserting at index 0 shifts every panel up by one, so the same panel now has index c + 1.
    EXPECT_EQ(snap->centeredPanel(), c + 1);
    toggles[0]->SetIsOn(true);
    StepSeconds(1.0f);
    EXPECT_EQ(snap->centeredPanel(), 0);
    EXPECT_EQ(snap->GetPanel(0), extra);
}

// --- recycling list ---

struct Row : RecyclingCellView {
    // Stays -1 until a data source fills the cell, which marks a fresh copy.
    int filledWith = -1;
};

/// Rows of 100, 120, 140, 100, ... reference pixels; counts the cells it had to copy.
struct Rows : IRecyclingListDataSource {
    int count = 1000;
    float grow = 0.0f; ///< added to row 2
    Row* tpl = nullptr;
    int copies = 0;
    int GetNumberOfCells(RecyclingListView&) override { return count; }
    // Only row 2 grows; rows 5, 8 and so on share its base size of 140 but not the extra.
    float GetCellViewSize(RecyclingListView&, int i) override { return 100.0f + (i % 3) * 20.0f + (i == 2 ? grow : 0); }
    RecyclingCellView* GetCellView(RecyclingListView& list, int i, int) override {
        auto* row = static_cast<Row*>(list.GetCellView(tpl));
        // A recycled cell still carries the row it last showed, so all three values are -1 only on
        // a new copy. The test must come before filledWith is overwritten below.
        if (row->filledWith == -1 && row->dataIndex == -1 && row->cellIndex == -1) ++copies;
        row->filledWith = i;
        return row;
    }
};

class RecyclingListTest : public testkit::TestApp {
protected:
    void SetUp() override {
        testkit::TestApp::SetUp();
        Canvas* canvas = Canvas::Create("ui");
        scroll = UiBuilder::AddScrollView(canvas->rectTransform(), "list", {500, 400}, {0, 0}, false, true);
        list = scroll->gameObject()->AddComponent<RecyclingListView>();
        list->SetLookAheadBefore(100);
        list->SetLookAheadAfter(100);
        auto* t = RectTransform::Create("row")->gameObject()->AddComponent<Row>();
        t->gameObject()->SetActive(false);
        // Set before ReloadData, because the reload asks the data source for cells and GetCellView
        // uses this template.
        rows.tpl = t;
        list->SetDataSource(&rows);
        list->ReloadData();
    }
    // Works out a row's top from the sizes alone, apart from the list's own bookkeeping. Three
    // rows take 360, so Top(4) is 360 + 100 = 460 without growth.
    float Top(int i) const {
        float y = 0;
        for (int k = 0; k < i; ++k) y += 100.0f + (k % 3) * 20.0f + (k == 2 ? rows.grow : 0);
        return y;
    }
    /// Built rows are exactly those within the view and look-ahead, each placed at its row's top
    /// and showing its own data.
    void ExpectBuiltFor(float pos) {
        std::vector<int> want;
        for (int i = 0; i < rows.count; ++i) {
            float top = Top(i), bottom = top + rows.GetCellViewSize(*list, i);
            // The view is 400 high with 100 of look-ahead on both sides. At position 0 the window
            // ends at 500, so rows 0 to 4 are wanted: row 4 starts at 460, row 5 at 580.
            if (bottom > pos - 100 && top < pos + 400 + 100) want.push_back(i);
            // Tops only increase, so no row past this point can be in the window.
            if (top > pos + 600) break;
        }
        std::vector<int> got;
        for (const auto& c : list->activeCells()) {
            auto* row = static_cast<Row*>(c.get());
            got.push_back(row->dataIndex);
            EXPECT_EQ(row->filledWith, row->dataIndex);
            // Rows run downwards from the top of the content, hence the negative y.
            EXPECT_NEAR(row->GetComponent<RectTransform>()->anchoredPosition().y, -Top(row->dataIndex), 0.01f);
        }
        // Compares order as well as membership, so active cells must be listed by rising row
        // index.
        EXPECT_EQ(got, want) << "at " << pos;
    }

    ScrollRect* scroll = nullptr;
    RecyclingListView* list = nullptr;
    Rows rows;
};

TEST_F(RecyclingListTest, ScrollingBuildsOnlyVisibleRowsAndRecyclesTheRest) {
    ExpectBuiltFor(0);
    int most = 0;
    // The step is just under one view and no multiple of the 360 pattern, so rows meet the window
    // edges at varying places.
    for (float pos = 0; pos < 30000; pos += 397) {
        list->SetScrollPosition(pos);
        Step();
        ExpectBuiltFor(pos);
        most = std::max(most, static_cast<int>(list->activeCells().size()));
    }
    // Copies are bounded by the most cells alive at once, plus one spare, however many rows have
    // scrolled past.
    EXPECT_LE(rows.copies, most + 1) << "cells are reused, not copied per row";
    // Flinging through the ScrollRect moves the built window along too.
    scroll->SetVelocity({0, 4000});
    StepSeconds(0.5f);
    // The movement is stopped and two frames run, so the position no longer changes while the rows
    // are compared with it.
    scroll->StopMovement();
    Step(2);
    ExpectBuiltFor(list->scrollPosition());
}

TEST_F(RecyclingListTest, ReloadKeepsOrResetsThePositionAndJumpsToARow) {
    list->SetScrollPosition(2500);
    rows.count = 40;
    list->ReloadData(true);
    // 40 rows are 13 * 360 + 100 = 4780 long, so 2500 is still a valid position and is kept.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2500);
    ExpectBuiltFor(2500);
    rows.count = 10; // shorter than the kept position
    list->ReloadData(true);
    // Ten rows are 1180 long, so the furthest position that still fills the 400 view is 780.
    EXPECT_FLOAT_EQ(list->scrollPosition(), Top(10) - 400);
    list->ReloadData(false);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);

    rows.count = 1000;
    list->ReloadData();
    list->JumpToDataIndex(100, 0.5f, 0.5f); // the row's middle at the view's middle
    // Row 100 starts at 11980 and is 120 high, so its middle is at 12040, and half a view less
    // gives 11840.
    EXPECT_FLOAT_EQ(list->scrollPosition(), Top(100) + rows.GetCellViewSize(*list, 100) / 2 - 200);
    ExpectBuiltFor(list->scrollPosition());
}

TEST_F(RecyclingListTest, AnimatedRowKeepsTheListLength) {
    rows.grow = 200; // row 2 opens from 140 to 340
    list->ReloadData(true);
    // The data source already reports 340 for row 2, so this is the final length, which must hold
    // on every frame of the animation.
    float length = scroll->content()->sizeDelta().y;
    LayoutElement* spacer = list->endSpacer();
    float spacerBefore = spacer->minHeight();
    bool spacerWasActive = spacer->gameObject()->activeSelf();
    int ended = 0;
    // Adds 1 only for row 2, so a report for another row would leave the count short.
    list->onCellSizeAnimationEnded += [&](int i) { ended += i == 2; };
    list->AnimateCellSize(2, 140, 340, 0.3f);
    auto* row = list->GetCellViewAtDataIndex(2);
    auto* rt = row->GetComponent<RectTransform>();
    float last = rt->sizeDelta().y;
    // The starting size applies at once, before a frame has run; otherwise the row would flash at
    // 340.
    EXPECT_FLOAT_EQ(last, 140);
    // 24 frames are 0.4 s, enough to cover the 0.3 s animation and a few frames after it.
    for (int f = 0; f < 24; ++f) {
        Step();
        EXPECT_FLOAT_EQ(scroll->content()->sizeDelta().y, length) << "frame " << f;
        EXPECT_GE(rt->sizeDelta().y, last);
        last = rt->sizeDelta().y;
    }
    EXPECT_FLOAT_EQ(last, 340);
    EXPECT_EQ(ended, 1);
    // The spacer takes up what the row has not yet grown, so its height and active state must be
    // back where they were.
    EXPECT_FLOAT_EQ(spacer->minHeight(), spacerBefore);
    EXPECT_EQ(spacer->gameObject()->activeSelf(), spacerWasActive);
    ExpectBuiltFor(0);
}

TEST_F(RecyclingListTest, RowAnimatedByHandKeepsItsEndSpacer) {
    // The game's own tween: the row grows by d while the end spacer gives d back.
    rows.grow = 200;
    list->ReloadData(true);
    float length = scroll->content()->sizeDelta().y;
    LayoutElement* spacer = list->endSpacer();
    auto* cell = list->GetCellViewAtDataIndex(2)->gameObject()->AddComponent<LayoutElement>();
    cell->SetMinHeight(140);
    // The row starts 200 short of its reloaded size, and the spacer takes on that 200 so the total
    // does not change.
    spacer->SetMinHeight(spacer->minHeight() + 200);
    for (int f = 0; f < 10; ++f) {
        cell->SetMinHeight(cell->minHeight() + 20);
        // Both heights change before the Step, so no layout sees one without the other. Ten frames
        // of 20 bring the row from 140 to 340 and the spacer back to its first height.
        spacer->SetMinHeight(spacer->minHeight() - 20);
        Step();
        EXPECT_FLOAT_EQ(scroll->content()->sizeDelta().y, length) << "frame " << f;
    }
}

} // namespace
