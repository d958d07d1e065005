/*
 * Builds JSON answers about the live scene and the saved values. Buttons walks the game objects,
 * drops those that are not interactable or lie off the screen, and asks the event system whether a
 * click would really land on the rest. Saved looks up the stored type first and then calls the
 * matching getter. In the browser build two exported C functions wrap these and keep the answer in
 * static storage.
 */
#include "app/PageHooks.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

using namespace engine;
using nlohmann::json;

namespace {
// A click at `at` reaches `button`: the top-most hit there is the button or lies inside it.
bool Reaches(Vec2 at, const GameObject* button) {
    const RaycastResult hit = EventSystem::Raycast(at);
    // Climbs from the object hit to the root, so a click on a label or icon inside the button
    // counts. With no hit the loop does not run and the answer is false.
    for (const Transform* t = hit.gameObject ? hit.gameObject->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == button) return true;
    return false;
}

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    // Each step puts the parent's name in front: "Stats", "Bottom/Stats", "Menu/Bottom/Stats".
    // Siblings with the same name would share a path.
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}
} // namespace

std::string PageHooks::Buttons() {
    json out = json::array();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Without a screen size the divisions below would have no meaning, so the answer is an empty
    // array.
    if (w <= 0.0f || h <= 0.0f) return out.dump();
    GameObject::ForEach(
        [&](GameObject* go) {
            const Button* b = go->GetComponent<Button>();
            const auto* rect = go->GetComponent<RectTransform>();
            if (!b || !rect || !b->IsInteractable()) return;
            const Vec2 at = rect->ScreenCentre(); // pixels from the bottom-left corner
            // y is turned over because the page counts from the top: at height 960, a centre 240
            // pixels above the bottom gives 1 - 0.25 = 0.75.
            const float x = at.x / w, y = 1.0f - at.y / h;
            // The range test comes first, so no raycast is spent on a centre outside the screen.
            if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f || !Reaches(at, go)) return;
            out.push_back({{"path", PathOf(go)}, {"x", x}, {"y", y}});
        },
        false);
    return out.dump();
}

std::string PageHooks::Saved(const std::string& key) {
    const auto type = Prefs::TypeOf(key);
    // Asking for the type first separates a missing key from a stored 0 or empty string.
    if (!type) return "null";
    switch (*type) {
    case Prefs::Type::Int: return json(Prefs::GetInt(key)).dump();
    case Prefs::Type::Float: return json(Prefs::GetFloat(key)).dump();
    case Prefs::Type::String: return json(Prefs::GetString(key)).dump();
    }
    return "null";
}

#ifdef __EMSCRIPTEN__
// The page reads the answer before its next call: one buffer each is enough.
extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbrel_buttons() {
    static std::string answer;
    // The string is static so that the returned pointer outlives the call; the next call
    // overwrites it.
    answer = PageHooks::Buttons();
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* nimbrel_saved(const char* key) {
    static std::string answer;
    // A std::string must not be built from a null pointer, so a null key is looked up as an empty
    // one.
    answer = PageHooks::Saved(key ? key : "");
    return answer.c_str();
}
#endif
