// Node layer: sequences built by chains, stops, pauses, buttons, texts and pop animations.
#include "engine/tween/Tweening.h"
#include "foundation/AutoDeactivate.h"
#include "foundation/Button.h"
#include "foundation/Events.h"
#include "foundation/Node.h"
#include "foundation/Text.h"
#include "foundation/UIAnimation.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "tests/testkit/TestApp.h"

#include <string>
#include <vector>

using namespace engine;
using Nimbrel::Node;

namespace {

// Builds tween chains on nodes and checks them by stepping time and reading the transform back.
// Calls such as Move or Scale add to the open chain, Name labels it and Sequence closes it, after
// which it runs beside the node's other chains and is tracked in GetTweens. The button, text,
// popup and auto-hide components are tested on the same fixture, mostly by calling them directly,
// with one test sending a tap through the real UI. Times are chosen a little past or short of each
// duration, so that the checks don't depend on the exact frame on which a tween ends.
class NodeTest : public testkit::TestApp {
protected:
    void TearDown() override {
        Nimbrel::Events::ClearAll();
        TestApp::TearDown();
    }
    template <typename T = Node> T* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }
};

float X(Node* n) { return n->transform()->localPosition().x; }

TEST_F(NodeTest, UnnamedChainsRunInParallelAndStopTweenStopsOnlyTheNamed) {
    Node* n = Make("n");
    n->Move(1.0f, 10, 0, 0);
    n->Sequence();
    n->Scale(1.0f, 3.0f);
    // The name goes to the chain that is still open, so it has to come before Sequence closes it.
    n->Name("grow");
    n->Sequence();
    n->Rotate(1.0f, 0, 0, 90, true);
    n->Name("grow");
    n->Sequence();
    ASSERT_EQ(n->GetTweens().size(), 3u);

    StepSeconds(0.5f);
    // Both unnamed-first chains advanced together rather than one after the other.
    EXPECT_GT(X(n), 1.0f);
    EXPECT_GT(n->GetScale(), 1.2f);
    EXPECT_TRUE(n->GetTween("grow").IsActive());

    // Both chains named "grow" stop together, taking the tracked count from 3 to 1. The unnamed
    // move isn't touched.
    n->StopTween("grow");
    EXPECT_EQ(n->GetTweens().size(), 1u);
    EXPECT_FALSE(n->GetTween("grow").IsActive());
    // Sampled after the stop, while both values are partway. The further 0.6 s takes the 1 s move
    // past its end, and these two must not change.
    float scale = n->GetScale(), angle = n->GetRotationZ();
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(X(n), 10.0f);
    EXPECT_FLOAT_EQ(n->GetScale(), scale);
    EXPECT_FLOAT_EQ(n->GetRotationZ(), angle);
}

TEST_F(NodeTest, StopTweensWithoutResetKeepsTheButtonAnimationPlayingUntracked) {
    struct Case {
        bool reset;
        bool buttonAnimationFinishes;
    };
    // Without reset the button animation drops out of tracking but still runs to 2.0; with reset
    // it is stopped partway like the move.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.reset);
        Node* n = Make("n");
        n->Scale(0.5f, 2.0f);
        n->Name(Node::kButtonAnimation);
        n->Sequence();
        n->Move(0.5f, 10, 0, 0);
        n->Sequence();
        // A few frames put both chains partway, so a stopped one can be told from a finished one.
        Step(3);
        n->StopTweens(c.reset, false);
        EXPECT_TRUE(n->GetTweens().empty());
        float x = X(n);
        StepSeconds(0.6f);
        EXPECT_FLOAT_EQ(X(n), x) << "the other chain is stopped either way";
        EXPECT_EQ(n->GetScale() == 2.0f, c.buttonAnimationFinishes);
    }
}

TEST_F(NodeTest, DisablingANodeStopsItsChainsAndEnablingClearsPause) {
    Node* n = Make("n");
    n->Move(0.5f, 10, 0, 0);
    n->Sequence();
    n->Pause();
    // No frame has run since the move was built, so x is still 0 and has to stay there once the
    // chain is dropped.
    n->gameObject()->SetActive(false);
    n->gameObject()->SetActive(true);
    EXPECT_FALSE(n->isPaused);
    EXPECT_TRUE(n->GetTweens().empty());
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(X(n), 0.0f);
}

TEST_F(NodeTest, PauseOnAParentPausesDescendantsOnceAndResumeRestarts) {
    Node* parent = Make("parent");
    Node* child = Make("child", parent->transform());
    Node* grandchild = Make("grandchild", child->transform());
    for (Node* n : {parent, child, grandchild}) {
        n->Move(1.0f, 10, 0, 0);
        n->Sequence();
    }
    // Six frames put the 1 s moves under way, so the held position lies partway between 0 and 10.
    Step(6);
    parent->Pause();
    EXPECT_TRUE(child->isPaused);
    EXPECT_TRUE(grandchild->isPaused);
    float held = X(grandchild);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(X(grandchild), held);

    // A second Pause does nothing: the child resumed on its own keeps moving.
    child->Resume();
    // The parent is already paused, so this call returns without reaching its descendants. The
    // child and the grandchild, both resumed by the line above, keep moving while the parent stays
    // held.
    parent->Pause();
    StepSeconds(0.1f);
    EXPECT_GT(X(child), held);
    EXPECT_GT(X(grandchild), held);
    EXPECT_FLOAT_EQ(X(parent), held);

    parent->Resume();
    StepSeconds(1.0f);
    for (Node* n : {parent, child, grandchild}) EXPECT_FLOAT_EQ(X(n), 10.0f) << n->GetName();
}

TEST_F(NodeTest, FadeWithoutAnyProbedComponentReturnsNoneAndTheChainGoesOn) {
    Node* n = Make("bare");
    // With nothing on the object that can fade, the call hands back an inactive tween and opens no
    // chain, so later calls on the node still work.
    EXPECT_FALSE(n->Fade(0.3f, 0.0f).IsActive());
    EXPECT_TRUE(n->GetTweens().empty()) << "a missing component builds nothing";
    n->Scale(0.3f, 2.0f);
    n->Sequence();
    EXPECT_EQ(n->GetTweens().size(), 1u);
    // The getters have fallbacks for a bare object: 0 for fade and black for colour.
    EXPECT_FLOAT_EQ(n->GetFade(), 0.0f);
    EXPECT_EQ(n->GetColor(), Colors::black);
    // Just enough for the 0.3 s scale. Had the fade taken its own 0.3 s in the chain, the scale
    // would need 0.6 s.
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(n->GetScale(), 2.0f) << "the fade added no time to the chain";
}

TEST_F(NodeTest, ChainLeftOpenAcrossFramesStartsANewSequence) {
    Node* n = Make("n");
    n->Move(0.2f, 10, 0, 0); // never closed
    // Once frames have passed, the open chain counts as a sequence of its own. The scale below
    // then starts a second one, hence two tracked tweens, instead of waiting behind the move.
    Step(2);
    n->Scale(0.2f, 2.0f);
    n->Sequence();
    EXPECT_EQ(n->GetTweens().size(), 2u);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(n->GetScale(), 2.0f);
}

// ---- Button ----

struct Counter {
    int downs = 0, ups = 0, clicks = 0;
};
// Shared by the plain functions below, which carry no object to count on. The button test resets
// it at the start of each case.
Counter bus;
void Down() { ++bus.downs; }
void Up() { ++bus.ups; }
void Click() { ++bus.clicks; }

TEST_F(NodeTest, ButtonPressAnimatesByItsScaleAndRaisesTheBusEvents) {
    struct Case {
        const char* name;
        float downScale;
        bool interactable;
        bool disableStaticHandlers;
        bool animates;
        int events;
    };
    // The last number is the total of down, up and click events on the bus. A press scale of 0
    // turns off the animation but not the events.
    const Case cases[] = {
        {"scale 0 does not animate", 0.0f, true, false, false, 3},
        {"scale animates", 0.8f, true, false, true, 3},
        {"static handlers off", 0.8f, true, true, true, 0},
        {"not interactable", 0.8f, false, false, false, 0},
    };
    // Subscribed once, ahead of the loop, because a subscription per case would multiply the
    // counts. The fixture's TearDown removes them.
    Nimbrel::Events::ButtonDown.Subscribe(Delegate<void()>(&Down));
    Nimbrel::Events::ButtonUp.Subscribe(Delegate<void()>(&Up));
    Nimbrel::Events::ButtonClicked.Subscribe(Delegate<void()>(&Click));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus = {};
        auto* b = Make<Nimbrel::Button>("button");
        Transform* label = GameObject::Create("label", b->transform())->transform();
        b->buttonScale.onPointerDown = {c.downScale, 0.1f};
        b->contentOffset = Vec3(0, -5, 0);
        b->interactable = c.interactable;
        b->disableStaticHandlers = c.disableStaticHandlers;
        int downs = 0;
        b->pointerDown += Delegate<void()>([&downs] { ++downs; });

        PointerEventData e;
        // Calls the handler through its interface, so the case needs no canvas, raycast or input.
        static_cast<IPointerDownHandler*>(b)->OnPointerDown(e);
        // The pressed state is set even when the button isn't interactable; what that flag holds
        // back is the animation, the offset and the events.
        EXPECT_TRUE(b->active);
        EXPECT_EQ(b->GetTween(Node::kButtonAnimation).IsActive(), c.animates);
        // Pressing shifts the child by contentOffset, and releasing puts it back to 0.
        EXPECT_EQ(label->localPosition().y, c.interactable ? -5.0f : 0.0f);
        // Twice the 0.1 s press tween, so the scale has settled before it is compared.
        StepSeconds(0.2f);
        EXPECT_FLOAT_EQ(b->GetScale(), c.animates ? c.downScale : 1.0f);

        static_cast<IPointerUpHandler*>(b)->OnPointerUp(e);
        static_cast<IPointerClickHandler*>(b)->OnPointerClick(e);
        EXPECT_FALSE(b->active);
        EXPECT_EQ(label->localPosition().y, 0.0f);
        // The button's own pointerDown still fires when the static handlers are off, which
        // silences the bus alone.
        EXPECT_EQ(downs, c.interactable ? 1 : 0);
        EXPECT_EQ(bus.downs + bus.ups + bus.clicks, c.events);
        Object::Destroy(b->gameObject());
        Step();
    }
}

TEST_F(NodeTest, ATapThroughTheEventSystemPressesReleasesAndClicksTheButton) {
    // The tap below reaches the button through the UI system, so that has to be installed before
    // the canvas is built.
    ASSERT_TRUE(UiSystem::Install());
    Canvas* canvas = Canvas::Create("canvas");
    Image* image = UiBuilder::AddImage(canvas->GetComponent<RectTransform>(), "button", UiSprites::White(),
                                       Colors::white, Vec2(300, 300));
    auto* b = image->gameObject()->AddComponent<Nimbrel::Button>();
    b->buttonScale.onPointerDown = {0.9f, 0.1f};
    std::vector<std::string> seen;
    b->pointerDown += Delegate<void()>([&seen] { seen.push_back("down"); });
    b->pointerUp += Delegate<void()>([&seen] { seen.push_back("up"); });
    b->pointerClick += Delegate<void()>([&seen] { seen.push_back("click"); });
    Step();
    InputInjector::Tap(Vec2(Screen::width() / 2.0f, Screen::height() / 2.0f));
    // Gives the injected tap a few frames to be delivered as press, release and click.
    Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_FALSE(b->active);
}

// ---- Text ----

TEST_F(NodeTest, SetDataFillsPlaceholdersThatHaveValues) {
    auto* t = Make<Nimbrel::Text>("label");
    EXPECT_EQ(t->GetValue(), "") << "no label yet";
    t->gameObject()->AddComponent<engine::Text>();
    struct Case {
        const char* tmpl;
        std::vector<int> ints;
        const char* shown;
    };
    // Placeholders are filled by index, so one may repeat or come out of order. One without a
    // value stays as written: with two values, {2} is still shown.
    const Case cases[] = {
        {"{0}/{1}", {7, 20}, "7/20"},
        {"{0}/{1} {2}", {7, 20}, "7/20 {2}"},
        {"{1}-{0}-{1}", {1, 2}, "2-1-2"},
        {"{0}", {}, "{0}"},
    };
    for (const Case& c : cases) {
        t->SetText(c.tmpl);
        EXPECT_EQ(t->GetValue(), c.tmpl);
        t->SetData(c.ints);
        EXPECT_EQ(t->GetText(), c.shown);
        // SetData writes to the label and leaves the template alone, so it can be filled again
        // with new values.
        EXPECT_EQ(t->parameter, c.tmpl) << "the template survives";
    }
    t->SetText("<sprite=0> {0} of {1}");
    t->SetData(std::vector<std::string>{"coins"});
    EXPECT_EQ(t->GetValue(), "<sprite=0> coins of {1}");
}

// ---- UIAnimation ----

TEST_F(NodeTest, HideRightAfterShowShrinksFromTheCurrentScaleInUnscaledTime) {
    for (bool isChild : {false, true}) {
        SCOPED_TRACE(isChild);
        GameObject* panel = GameObject::Create("panel");
        Transform* content = GameObject::Create("content", panel->transform())->transform();
        auto* a = panel->AddComponent<UIAnimation>();
        a->isChild = isChild;
        a->duration = 0.5f;
        a->easeShow = Ease::Linear;
        // isChild moves the scaling to the content child, but in both modes the panel itself is
        // switched on and off.
        Transform* target = isChild ? content : panel->transform();
        panel->SetActive(false);
        Time::SetTimeScale(0.0f); // popups run under a paused game

        a->Show();
        EXPECT_TRUE(panel->activeSelf());
        // 0.2 s of a linear 0.5 s show is about 0.4 of full scale; the bounds below allow for
        // frame rounding.
        StepSeconds(0.2f);
        float shown = target->localScale().x;
        EXPECT_GT(shown, 0.2f);
        EXPECT_LT(shown, 0.6f);

        a->Hide();
        float last = shown;
        // Checks each frame, since a show tween left running would push the scale up at some point
        // during the hide.
        for (int i = 0; i < 20; ++i) {
            Step();
            EXPECT_LE(target->localScale().x, last + 1e-6f) << "the show tween no longer grows it";
            last = target->localScale().x;
        }
        StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(target->localScale().x, 0.0f);
        EXPECT_FALSE(panel->activeSelf());
        Time::SetTimeScale(1.0f);
        Object::Destroy(panel);
        Step();
    }
}

// ---- AutoDeactivate ----

TEST_F(NodeTest, AutoDeactivateHidesAfterItsTimeOnEveryEnable) {
    GameObject* fx = GameObject::Create("fx");
    // Inactive while the component is added, so that time is set before the first enable starts
    // the countdown.
    fx->SetActive(false);
    auto* d = fx->AddComponent<AutoDeactivate>();
    d->time = 0.5f;
    // The second round shows that the countdown starts afresh: still visible at 0.4 s and hidden
    // by 0.6 s, on both sides of the 0.5 s limit.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fx->SetActive(true);
        StepSeconds(0.4f);
        EXPECT_TRUE(fx->activeSelf());
        StepSeconds(0.2f);
        EXPECT_FALSE(fx->activeSelf());
    }
}

} // namespace
