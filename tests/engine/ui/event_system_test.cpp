/*
 * Drives the UI with injected pointers, touches, keys and gamepad buttons, and checks which object
 * reacts and in what order. Input is queued through InputInjector and takes effect when Step runs
 * a frame, so the tests step between injections whose order matters and before checking handlers.
 * Results come back through click counters that the buttons write to, or through a journal of
 * event names. Raycast queries are also called directly, without input. Positions are screen
 * pixels, and a box placed at offset zero sits round {540, 960}.
 */
#include "UiFixture.h"

#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;
using uitest::UiTest;

namespace {

/// Writes every pointer event it gets into a shared journal.
class Journal : public Behaviour,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler {
public:
    // Borrowed, not owned. It must be set before the first event arrives, because Note
    // dereferences it unchecked.
    std::vector<std::string>* out = nullptr;
    // The object's name goes in front, as in "Card:enter", so the log shows which object handled
    // the event, not which one was hit.
    void Note(const char* what) { out->push_back(gameObject()->name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

using EventRouting = UiTest;

// Both buttons share a centre. Front reaches 100 px from it and Behind 150 px, so the tap 130 px
// to the right lands on Behind alone.
TEST_F(EventRouting, AClickReachesTheTopMostButtonOnly) {
    RectTransform* root = MakeCanvas()->rectTransform();
    int back = 0, front = 0;
    Button* behind = CountingButton(root, "Behind", {300, 300}, {0, 0}, back);
    CountingButton(root, "Front", {200, 200}, {0, 0}, front);
    Tap(Center(behind));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    Tap(Center(behind) + Vec2(130, 0)); // outside the front button, inside the back one
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

// One setting of the popup's group, with the clicks expected from a single tap on each of the two
// stacked buttons.
struct GroupCase {
    const char* name;
    bool blocksRaycasts, interactable;
    int expectFront, expectBehind;
};

TEST_F(EventRouting, CanvasGroupsDecideWhatAClickReaches) {
    const GroupCase cases[] = {
        // An overlay group that blocks: nothing behind it is reached, its own button clicks.
        {"blocking", true, true, 1, 0},
        // Not interactable but blocking (a popup fading out): nothing clicks.
        {"frozen", true, false, 0, 0},
        // Not blocking: hits fall through to the button behind.
        {"passthrough", false, true, 0, 1},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as all of them fail on the same lines.
        SCOPED_TRACE(c.name);
        Canvas* game = MakeCanvas(0);
        Canvas* popup = MakeCanvas(10);
        int behind = 0, front = 0;
        CountingButton(game->rectTransform(), "Game", {400, 400}, {0, 0}, behind);
        RectTransform* panel = UiBuilder::AddFill(popup->rectTransform(), "Popup");
        // The fill has an image of its own, so the popup can be hit over its whole area and not
        // just on its button.
        panel->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
        auto* g = panel->gameObject()->AddComponent<CanvasGroup>();
        g->SetBlocksRaycasts(c.blocksRaycasts);
        g->SetInteractable(c.interactable);
        CountingButton(panel, "Ok", {200, 200}, {0, 0}, front);
        Tap({540, 960});
        EXPECT_EQ(front, c.expectFront);
        EXPECT_EQ(behind, c.expectBehind);
        // Holds in all three cases, for different reasons: the popup is hit when its group blocks,
        // and the Game button is hit when it does not. A frozen popup still takes the hit even
        // though nothing clicks.
        EXPECT_EQ(EventSystem::Raycast({540, 960}).isValid(), true);
        // Both canvases go before the next case, or their buttons would stay stacked under the new
        // ones. The counters are locals of this pass too, so the buttons must not outlive it.
        Object::DestroyImmediate(game->gameObject());
        Object::DestroyImmediate(popup->gameObject());
    }
}

TEST_F(EventRouting, IgnoringParentGroupsRestoresHitsBelowANonBlockingGroup) {
    RectTransform* root = MakeCanvas()->rectTransform();
    RectTransform* panel = UiBuilder::AddFill(root, "Panel");
    panel->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    int clicks = 0;
    Button* b = CountingButton(panel, "Inner", {200, 200}, {0, 0}, clicks);
    Tap(Center(b));
    EXPECT_EQ(clicks, 0);
    // The inner group stops the lookup at the button, so the panel's non-blocking setting no
    // longer applies to it. The panel itself still lets hits through.
    b->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Tap(Center(b));
    EXPECT_EQ(clicks, 1);
}

// The icon is what the ray hits, but it has no handlers, so each event climbs to the card. A 10 px
// move stays inside the icon, whose edge is 50 px from its centre, so the release still counts as
// a click. The exit comes last because lifting the finger ends the hover.
TEST_F(EventRouting, EventsGoToTheNearestHandlerUpTheHierarchyInOrder) {
    RectTransform* root = MakeCanvas()->rectTransform();
    std::vector<std::string> log;
    Image* card = Box(root, "Card", {400, 400});
    card->gameObject()->AddComponent<Journal>()->out = &log;
    Image* icon = Box(card->rectTransform(), "Icon", {100, 100}); // no handlers of its own
    InputInjector::PointerDown(Center(icon));
    Step();
    InputInjector::PointerMove(Center(icon) + Vec2(10, 0));
    Step();
    InputInjector::PointerUp(Center(icon) + Vec2(10, 0));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Card:enter", "Card:down", "Card:up", "Card:click", "Card:exit"}));

    // Released elsewhere: up but no click, and the exit came when the finger left.
    log.clear();
    InputInjector::PointerDown(Center(icon));
    Step();
    // The card spans 340 to 740 across and 760 to 1160 up, so {20, 20} is well outside it. The
    // exit comes with this move, while the later up still goes to the card because it took the
    // press.
    InputInjector::PointerMove({20, 20});
    Step();
    InputInjector::PointerUp({20, 20});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Card:enter", "Card:down", "Card:exit", "Card:up"}));
}

TEST_F(EventRouting, TouchesClickLikeTheMouseAndFocusLossCancels) {
    RectTransform* root = MakeCanvas()->rectTransform();
    int clicks = 0;
    Button* b = CountingButton(root, "B", {300, 300}, {0, 0}, clicks);
    // The touch's own id, 77, is not the pointer's index: the first finger down is pointer 0,
    // which the queries below use. Touch 78 takes index 0 again once this one has ended.
    InputInjector::TouchDown(77, Center(b));
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    InputInjector::TouchUp(77, Center(b));
    Step();
    EXPECT_EQ(clicks, 1);

    InputInjector::TouchDown(78, Center(b));
    Step();
    // Losing focus drops the held touch with no release: the button does not click and pointer 0
    // no longer exists.
    InputInjector::FocusLost();
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::GetPointer(0), nullptr);

    b->onClick.Invoke(); // from code
    EXPECT_EQ(clicks, 2);
    b->SetInteractable(false);
    Tap(Center(b));
    EXPECT_EQ(clicks, 2);
}

// The label is drawn but is no raycast target, so a pointer on it counts as over the world, just
// like one on the empty middle of the screen.
TEST_F(EventRouting, APointerOverTheUiIsReportedAndOneOverTheWorldIsNot) {
    RectTransform* root = MakeCanvas()->rectTransform();
    Image* hud = Box(root, "Hud", {200, 200}, {0, 600});
    Image* label = Box(root, "Label", {200, 200}, {0, -600});
    label->SetRaycastTarget(false);
    const std::pair<Vec2, bool> cases[] = {{Center(hud), true}, {Center(label), false}, {{540, 960}, false}};
    for (auto [pos, over] : cases) {
        InputInjector::PointerDown(pos);
        Step();
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(), over) << pos.x << "," << pos.y;
        InputInjector::PointerUp(pos);
        Step();
        // The answer must still hold in the frame of the release, so that code acting on a release
        // can tell a UI tap from a world tap. The extra Step afterwards lets the pointer go before
        // the next position.
        EXPECT_EQ(EventSystem::IsPointerOverGameObject(0), over) << "in the release frame";
        Step();
    }
}

TEST_F(EventRouting, DraggingAScrollViewCancelsTheButtonUnderTheFinger) {
    RectTransform* root = MakeCanvas()->rectTransform();
    ScrollRect* view = UiBuilder::AddScrollView(root, "View", {800, 400});
    view->content()->SetSizeDelta({2400, 400});
    int clicks = 0;
    Button* b = CountingButton(view->content(), "Item", {300, 300}, {0, 0}, clicks);
    // Anchored to the content's top-left corner, the button's centre lies 200 px in and 200 px
    // down, which is halfway down the 400 px high content.
    b->rectTransform()->SetAnchors({0, 1}, {0, 1});
    b->rectTransform()->SetAnchoredPosition({200, -200});
    Step();
    Vec2 p = Center(b);
    InputInjector::PointerDown(p);
    Step();
    // Five moves of 20 px, one a frame, make a gradual 100 px drag to the left.
    for (int i = 1; i <= 5; ++i) {
        InputInjector::PointerMove(p - Vec2(20.0f * i, 0));
        Step();
    }
    // The finger is still down here, so it is the drag that ended the press, not the release.
    EXPECT_FALSE(b->isPressed());
    InputInjector::PointerUp(p - Vec2(100, 0));
    Step();
    EXPECT_EQ(clicks, 0);
    // Asks for more than half of the finger's 100 px, so the content need not follow it exactly.
    EXPECT_LT(view->content()->anchoredPosition().x, -50);
}

// The names tell the creation order's outcome, not the starting one: "High" begins underneath with
// order 1 against 5. RaycastAll lists hits from the top down, so "Low" is second once the orders
// are equal.
TEST_F(EventRouting, LaterAndHigherCanvasesAreOnTop) {
    Canvas* low = MakeCanvas(5);
    Canvas* high = MakeCanvas(1);
    Box(low->rectTransform(), "Low", {300, 300});
    Box(high->rectTransform(), "High", {300, 300});
    EXPECT_EQ(EventSystem::Raycast({540, 960}).gameObject->name(), "Low"); // order 5 draws above 1
    high->SetSortingOrder(5);                                                 // equal order: the later one wins
    EXPECT_EQ(EventSystem::Raycast({540, 960}).gameObject->name(), "High");
    std::vector<RaycastResult> all;
    EventSystem::RaycastAll({540, 960}, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject->name(), "Low");
}

TEST_F(EventRouting, ShortcutsPressShownInteractableButtonsFromKeysAndGamepad) {
    RectTransform* root = MakeCanvas()->rectTransform();
    int ok = 0, back = 0;
    Button* submit = CountingButton(root, "Ok", {300, 150}, {0, 100}, ok);
    Button* cancel = CountingButton(root, "Back", {300, 150}, {0, -100}, back);
    submit->SetShortcut(Input::Action::Submit);
    cancel->SetShortcut(Input::Action::Cancel);
    Step();
    struct Case {
        // Called with true to press and false to let go, so keys and gamepad buttons run through
        // the same loop.
        std::function<void(bool)> press;
        int ok, back;
    } cases[] = {
        {[](bool d) { d ? InputInjector::KeyDown(KeyCode::Return) : InputInjector::KeyUp(KeyCode::Return); }, 1, 0},
        {[](bool d) { d ? InputInjector::KeyDown(KeyCode::Space) : InputInjector::KeyUp(KeyCode::Space); }, 1, 0},
        {[](bool d) { InputInjector::GamepadButton(0, d); }, 1, 0}, // A
        {[](bool d) { d ? InputInjector::KeyDown(KeyCode::Escape) : InputInjector::KeyUp(KeyCode::Escape); }, 0, 1},
        {[](bool d) { InputInjector::GamepadButton(1, d); }, 0, 1}, // B
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The buttons count into these same two variables, so clearing them makes each case stand
        // alone.
        ok = back = 0;
        cases[i].press(true);
        Step(3); // held: one press only
        cases[i].press(false);
        Step();
        EXPECT_EQ(ok, cases[i].ok) << i;
        EXPECT_EQ(back, cases[i].back) << i;
    }
    ok = 0;
    submit->SetInteractable(false);
    InputInjector::KeyPress(KeyCode::Return);
    Step(2);
    // Made interactable again before it is hidden, so the second key press tests hiding by itself.
    submit->SetInteractable(true);
    submit->gameObject()->SetActive(false);
    InputInjector::KeyPress(KeyCode::Return);
    Step(2);
    EXPECT_EQ(ok, 0) << "neither a greyed-out nor a hidden button is pressed";

    // A panel above (an advertisement, a fade) takes the key as it takes a tap on the button.
    submit->gameObject()->SetActive(true);
    // As large as the screen and on a canvas of order 50, so it lies over the button wherever that
    // is.
    Image* cover = Box(MakeCanvas(50)->rectTransform(), "Cover", {1080, 1920});
    Step();
    InputInjector::KeyPress(KeyCode::Return);
    Step(2);
    EXPECT_EQ(ok, 0) << "a covered button is not pressed";
    cover->SetRaycastTarget(false);
    InputInjector::KeyPress(KeyCode::Return);
    Step(2);
    EXPECT_EQ(ok, 1) << "a cover that lets taps through lets the key through";
}

} // namespace
