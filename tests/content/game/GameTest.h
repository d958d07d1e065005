#pragma once
// The real game from its start-up scene, headless, driven by injected keys: the fixture of the
// scenario tests that play it as a player would.
#include "battle/fighters/Character.h"
#include "battle/match/GameConfig.h"
#include "ui/Loading.h"
#include "ui/MenuController.h"
#include "ui/UIManager.h"
#include "content/game/GameScenes.h"
#include "persistence/DataController.h"
#include "tests/testkit/TestApp.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <functional>
#include <string>

namespace gametest {

using namespace engine;

inline bool Shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

/// Names every shown text that does not fit its box ("" when all fit).
inline std::string OverflowingTexts() {
    std::string bad;
    int seen = 0;
    for (Text* t : Object::FindObjectsOfType<Text>()) {
        ++seen;
        if (!t->gameObject()->activeInHierarchy() || t->text().empty()) continue;
        if (!t->layout().fits()) bad += " \"" + t->gameObject()->name() + "\": " + t->text() + ";";
    }
    EXPECT_GT(seen, 0) << "no text found";
    return bad;
}

class GameTest : public testkit::TestApp {
protected:
    static void SetUpTestSuite() { content::RegisterGameScenes(); }
    void SetUp() override {
        TestApp::SetUp();
        Screen::SetHeadlessSize(540, 960);
        Input::Install();
        AudioMixer::Install(true);
        ASSERT_TRUE(UiSystem::Install()) << "no font";
        PhysicsWorld::Install();
        RenderSystem::Startup();
        DataController::ResetLaunchFlags(); // as a fresh run of the game has them
        SceneManager::LoadSceneImmediate("Startup");
    }
    void TearDown() override {
        TestApp::TearDown();
        UiSystem::Uninstall();
        AudioMixer::Uninstall();
        RenderSystem::Shutdown();
    }

    /// Steps frames until `done` holds, at most `seconds` of unscaled time; false if it never did.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Press(KeyCode key) {
        InputInjector::KeyPress(key);
        Step(2);
    }
    static Vec2 CentreOf(const Component* c) { return c->gameObject()->GetComponent<RectTransform>()->ScreenCentre(); }
    /// The focus frame shows and stands around the control.
    static bool FrameAround(const Selectable* s) {
        RectTransform* frame = FocusNavigator::frame();
        return frame && frame->ContainsScreenPoint(CentreOf(s));
    }
    /// The control on `c`'s object or under it.
    static Selectable* Sel(const GameObject* go) {
        if (!go) return nullptr;
        if (auto* s = go->GetComponent<Selectable>()) return s;
        return go->GetComponentInChildren<Selectable>();
    }
    static Selectable* Sel(const Component* c) { return c ? Sel(c->gameObject()) : nullptr; }
    /// Presses the arrows towards `target` until the focus is on it, as a player aiming at it
    /// would (or Tab, where a stick takes the arrows); false if it was never reached.
    bool FocusByKeys(const Selectable* target, bool tab = false) {
        std::string path;
        for (int i = 0; i < 30; ++i) {
            const Selectable* f = FocusNavigator::focused();
            path += (f ? f->gameObject()->name() : std::string("none")) + " > ";
            if (f == target) return FrameAround(target);
            if (tab || !f) {
                Press(tab ? KeyCode::Tab : KeyCode::DownArrow);
                continue;
            }
            const Vec2 d = CentreOf(target) - CentreOf(f);
            const bool sideways = std::fabs(d.x) > std::fabs(d.y);
            const KeyCode along = sideways ? (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow)
                                           : (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow);
            const KeyCode across = sideways ? (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow)
                                            : (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow);
            Press(along);
            if (FocusNavigator::focused() == f) Press(across); // nothing that way: the other axis
        }
        ADD_FAILURE() << target->gameObject()->name() << " was never reached by the keys"
                      << (FocusNavigator::Reachable(target) ? "" : " (a tap would not reach it)") << ": " << path;
        return false;
    }
    static bool MenuUp() {
        const MenuController* menu = MenuController::Manager.get();
        // The run's first menu comes under the loading overlay, which takes the keys until it goes.
        const bool loading = !engine::Object::FindObjectsOfType<Nimbrel::Application::Screens::Loading>().empty();
        return menu && !loading && Shown(menu->playButton.get()) && menu->playButton->interactable();
    }

    /// Holds the arrow keys towards `d` (world x, z): up is +z, right is +x, diagonals when both
    /// parts matter, as a player sees the arena from its south side.
    void Hold(Vec3 d) {
        const float len = std::sqrt(d.x * d.x + d.z * d.z);
        const bool right = d.x > 0.38f * len, left = d.x < -0.38f * len;
        const bool up = d.z > 0.38f * len, down = d.z < -0.38f * len;
        Set(KeyCode::RightArrow, right);
        Set(KeyCode::LeftArrow, left);
        Set(KeyCode::UpArrow, up);
        Set(KeyCode::DownArrow, down);
    }
    void ReleaseAll() { Hold(Vec3(0.0f)); }
    int tutorialTaps = 0;
    bool sawTutorial = false;
    int dashes = 0;
    void Set(KeyCode key, bool down) {
        if (down == Input::GetKey(key)) return;
        if (down) InputInjector::KeyDown(key);
        else InputInjector::KeyUp(key);
    }

    /// Walks and charges towards the nearest enemy, lets go in dash range, until the match ends.
    /// A tutorial panel that freezes the match closes at the first move key, as a new player does.
    bool FightWithKeys(float seconds) {
        int waitFrames = 0;
        return StepUntil(
            [&] {
                GameConfig* match = GameConfig::Manager.get();
                if (!match || match->checkWin) return true;
                const UIManager* hud = UIManager::Manager.get();
                const bool tutorial = hud && hud->panelTutorials && hud->panelTutorials->activeInHierarchy();
                if (tutorial && !sawTutorial) ++tutorialTaps;
                sawTutorial = tutorial;
                Character* hero = match->player();
                if (!hero || (match->allEnemy.empty() && !match->jail)) return false;
                if (waitFrames > 0) { // the dash and its slide run on their own
                    --waitFrames;
                    return false;
                }
                Vec3 to(1e9f);
                for (const auto& e : match->allEnemy)
                    if (e && glm::length(e->transform()->position() - hero->transform()->position()) < glm::length(to))
                        to = e->transform()->position() - hero->transform()->position();
                // The level's cage holds the win too: it is dashed at like an enemy.
                if (match->jail && glm::length(match->jail->transform()->position() - hero->transform()->position()) < glm::length(to))
                    to = match->jail->transform()->position() - hero->transform()->position();
                to.y = 0.0f;
                if (hero->power >= Character::MaxPower && glm::length(to) < 5.5f) {
                    ReleaseAll();
                    ++dashes;
                    waitFrames = 45;
                } else {
                    Hold(to);
                }
                return false;
            },
            seconds);
    }
};

} // namespace gametest
