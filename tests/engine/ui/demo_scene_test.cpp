/*
 * Plays the UI demo scene the way a user would, with taps, touches, a drag and a key fed through
 * InputInjector. Each test starts with the scene freshly loaded and finds its widgets by path
 * under the demo canvas. Input takes effect as frames are stepped, so every injected event is
 * followed by steps before the result is read.
 */
#include "UiFixture.h"

#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDemoScene.h"

using namespace engine;
using uitest::UiTest;

namespace {

class DemoScene : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UiDemoScene::Register();
        ASSERT_TRUE(SceneManager::LoadSceneImmediate(UiDemoScene::kName));
        Step();
    }
    static GameObject* Part(const char* path) { return GameObject::Find(std::string("UiDemo Canvas/") + path); }
    static std::string CoinText() { return Part("Coins/Amount")->GetComponent<Text>()->text(); }
};

TEST_F(DemoScene, ButtonsToggleAndCountersAnswerTheMouseAndTouch) {
    std::string before = CoinText();
    Tap(Center(Part("Panel/Body/PlayRow/Play")->GetComponent<RectTransform>()));
    StepSeconds(1.5f); // the counter counts up
    EXPECT_NE(CoinText(), before);
    EXPECT_TRUE(Logged("demo: play"));

    Tap(Center(Part("Panel/Body/Buttons/Locked")->GetComponent<RectTransform>()));
    // The tap lands on the locked button, but its message must not be logged.
    EXPECT_FALSE(Logged("demo: locked"));

    Toggle* hard = Part("Panel/Body/Modes/HARD")->GetComponent<Toggle>();
    InputInjector::TouchDown(9, Center(hard->rectTransform()));
    // A frame between down and up lets the press be seen before the release.
    Step();
    InputInjector::TouchUp(9, Center(hard->rectTransform()));
    Step();
    EXPECT_TRUE(hard->isOn());
    // Turning one mode on has to turn the other off.
    EXPECT_FALSE(Part("Panel/Body/Modes/NORMAL")->GetComponent<Toggle>()->isOn());
}

TEST_F(DemoScene, TheCarouselPagesOnAFlick) {
    auto* view = Part("Panel/Body/Carousel/Pets")->GetComponent<ScrollRect>();
    Vec2 p = Center(view->rectTransform());
    InputInjector::PointerDown(p);
    Step();
    // Four moves of 60 pixels to the left, one per frame, ending where the pointer is released.
    for (int i = 1; i <= 4; ++i) {
        InputInjector::PointerMove(p - Vec2(60.0f * i, 0));
        Step();
    }
    InputInjector::PointerUp(p - Vec2(240, 0));
    StepSeconds(1.0f);
    float page = view->rectTransform()->rect().width;
    EXPECT_NEAR(view->content()->anchoredPosition().x, -page, 1.0f); // snapped onto the second page
}

TEST_F(DemoScene, KeysDriveTheStick) {
    auto* stick = Part("Joystick")->GetComponent<Joystick>();
    InputInjector::KeyDown(KeyCode::A);
    Step();
    EXPECT_EQ(stick->Horizontal(), -1.0f);
    // The label gets another frame to show the new value.
    Step();
    EXPECT_NE(Part("Stick")->GetComponent<Text>()->text().find("-1.00"), std::string::npos);
    InputInjector::KeyUp(KeyCode::A);
    Step();
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

} // namespace
