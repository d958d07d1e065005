// Small widgets of the game's screens: fun facts, toggle reflections.
#include "ui/FunFact.h"
#include "ui/ToggleChangeText.h"

#include "engine/core/Lifecycle.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/testkit/TestApp.h"

using namespace engine;

namespace {
using WidgetsTest = testkit::TestApp;
}

// Checks two small widgets on a bare canvas: one that shows the next fact at each activation, and
// one that writes a toggle's state as words. The fact's position is kept in Prefs, so the first
// test seeds the key and switches the object on and off. The second sets the toggle with and
// without notice and reads the label.
TEST_F(WidgetsTest, FunFactShowsTheNextFactAndWraps) {
    Canvas* canvas = Canvas::Create("c");
    RectTransform* rt = RectTransform::Create("Fact", canvas->rectTransform());
    Text* label = rt->gameObject()->AddComponent<Text>();
    // Inactive while it is set up, so the first activation in the loop finds the label and facts
    // in place.
    rt->gameObject()->SetActive(false);
    auto* fact = rt->gameObject()->AddComponent<FunFact>();
    fact->text = label;
    fact->facts = {"Owls can turn their heads 270 degrees.", "Cows have best friends."};
    Prefs::SetInt(FunFact::Key, 5); // beyond the list: starts again
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        rt->gameObject()->SetActive(true);
        shown.push_back(label->text());
        rt->gameObject()->SetActive(false);
    }
    EXPECT_EQ(shown[0], "FUN FACT: Owls can turn their heads 270 degrees.");
    EXPECT_EQ(shown[1], "FUN FACT: Cows have best friends.");
    EXPECT_EQ(shown[2], shown[0]);
    // Seeded with 5 for 2 facts, the index goes to 0, then 1, then 0 again, which leaves 1 as the
    // next.
    EXPECT_EQ(Prefs::GetInt(FunFact::Key), 1);
}

TEST_F(WidgetsTest, ToggleTextFollowsTheStateFromTheStart) {
    Canvas* canvas = Canvas::Create("c");
    RectTransform* rt = RectTransform::Create("T", canvas->rectTransform());
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    Text* label = RectTransform::Create("Label", rt)->gameObject()->AddComponent<Text>();
    toggle->SetIsOnWithoutNotify(false);
    auto* tct = rt->gameObject()->AddComponent<ToggleChangeText>();
    tct->text = label;
    tct->colorOff = {0.5f, 0.5f, 0.5f, 1};
    Step();
    EXPECT_EQ(label->text(), "OFF");
    EXPECT_EQ(label->color(), tct->colorOff);
    // This call notifies listeners, so the label changes without a step.
    toggle->SetIsOn(true);
    EXPECT_EQ(label->text(), "ON");
    // A saved value shown silently (as the settings toggles do) still changes the words by the
    // end of that frame.
    toggle->SetIsOnWithoutNotify(false);
    Step();
    EXPECT_EQ(label->text(), "OFF");
}
