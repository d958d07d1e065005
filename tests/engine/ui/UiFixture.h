#pragma once
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/UiSystem.h"
#include "tests/testkit/TestApp.h"

namespace uitest {

/// A headless app with the UI installed on a 1080 x 1920 virtual screen.
class UiTest : public testkit::TestApp {
protected:
    void SetUp() override {
        TestApp::SetUp();
        engine::Screen::SetHeadlessSize(1080, 1920);
        ASSERT_TRUE(engine::UiSystem::Install());
    }
    void TearDown() override {
        TestApp::TearDown();
        engine::UiSystem::Uninstall();
        engine::Input::Uninstall();
    }

    static engine::Canvas* MakeCanvas(int order = 0) { return engine::Canvas::Create("Canvas", order); }

    /// A plain image that takes hits, `size` at `pos` from the parent's centre.
    static engine::Image* Box(engine::RectTransform* parent, const char* name, engine::Vec2 size, engine::Vec2 pos = {0, 0}) {
        return engine::UiBuilder::AddImage(parent, name, nullptr, {1, 1, 1, 1}, size, pos);
    }

    /// A button counting its clicks into `count`.
    static engine::Button* CountingButton(engine::RectTransform* parent, const char* name, engine::Vec2 size,
                                          engine::Vec2 pos, int& count) {
        engine::Image* img = Box(parent, name, size, pos);
        auto* b = img->gameObject()->AddComponent<engine::Button>();
        b->onClick.AddListener([&count] { ++count; });
        return b;
    }

    /// Middle of a rectangle on screen (screen-space canvases: world is pixels).
    static engine::Vec2 Center(const engine::RectTransform* rt) {
        engine::Vec3 c[4];
        rt->GetWorldCorners(c);
        return engine::Vec2((c[0] + c[2]) * 0.5f);
    }
    template <typename C> static engine::Vec2 Center(const C* c) { return Center(c->template GetComponent<engine::RectTransform>()); }

    /// Press and release over two frames, then one more so the click is seen.
    void Tap(engine::Vec2 p) {
        engine::InputInjector::Tap(p);
        Step(3);
    }
};

} // namespace uitest
