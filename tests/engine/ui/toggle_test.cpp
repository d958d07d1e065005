/*
 * Checks toggles that share a group, through taps and through direct calls. SetUp puts three
 * toggles in a row and logs their change events in one list, so the tests can check both the final
 * states and the order of notifications. Tests that compare the log clear it first, since earlier
 * steps may have added to it.
 */
#include "UiFixture.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using uitest::UiTest;

namespace {

class ToggleTest : public UiTest {
protected:
    ToggleGroup* group = nullptr;
    Toggle* t[3] = {};
    std::vector<std::pair<int, bool>> changes;
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* row = UiBuilder::AddRect(MakeCanvas()->rectTransform(), "Row", {900, 120});
        group = row->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // Centres at -300, 0 and 300 with a width of 250 leave gaps, so a tap on one centre
            // hits that toggle alone.
            t[i] = UiBuilder::AddToggle(row, "T", "T", UiBuilder::kGreen, {250, 120}, {(i - 1) * 300.0f, 0});
            t[i]->SetGroup(group);
            // The index is captured by value, as the loop variable is gone by the time events
            // arrive.
            t[i]->onValueChanged.AddListener([this, i](bool on) { changes.push_back({i, on}); });
        }
        Step(); // the group starts with one on
    }
    bool On(int i) const { return t[i]->isOn(); }
};

TEST_F(ToggleTest, AGroupWithoutSwitchOffKeepsExactlyOneOn) {
    EXPECT_TRUE(On(0));
    EXPECT_FALSE(On(1));
    changes.clear();
    Tap(Center(t[2]));
    EXPECT_TRUE(On(2));
    EXPECT_FALSE(On(0));
    // The toggle that loses its place reports before the new one does.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));
    Tap(Center(t[2])); // clicking the one that is on keeps it on
    EXPECT_TRUE(On(2));
    EXPECT_EQ(group->ActiveToggles().size(), 1u);
}

TEST_F(ToggleTest, SwitchOffAllowedAndSilentChanges) {
    group->SetAllowSwitchOff(true);
    // Tapping the toggle that is on now turns it off, which the group refused before.
    Tap(Center(t[0]));
    EXPECT_FALSE(group->AnyTogglesOn());
    changes.clear();
    t[1]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    // Toggle 1 was switched on silently, yet the group knows about it: it is turned off, and this
    // time with a notification.
    t[0]->SetIsOn(true);
    EXPECT_FALSE(On(1));
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
    group->SetAllTogglesOff();
    EXPECT_EQ(group->GetFirstActiveToggle(), nullptr);
}

TEST_F(ToggleTest, NotInteractableIgnoresClicksAndTheCheckFades) {
    t[1]->SetInteractable(false);
    Tap(Center(t[1]));
    EXPECT_FALSE(On(1));
    EXPECT_TRUE(On(0));
    Graphic* check = t[0]->graphic();
    StepSeconds(0.2f); // the check fades in over 0.1 s
    EXPECT_FLOAT_EQ(check->tint().a, 1.0f);
    // Toggle 0 goes off through the group, and its check has to fade out just as it faded in.
    t[2]->SetIsOn(true);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(check->tint().a, 0.0f);
}

} // namespace
