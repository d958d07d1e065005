/*
 * Turns touches and wheel movement into UI events. Process finds a touch's slot by finger id,
 * raycasts at its position, then hands the slot's event data to Press, ExitAndEnter and Drag, or
 * to Release once the touch ends. Press picks the targets that Drag and Release later use, so it
 * has to run first. Slots, selection and raycast buffers share one state, S, and a new raycast
 * overwrites the buffers of the last.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNodeParts.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {

// One finger's tracking: active lasts from press to release, and releasedFrame lets queries still
// answer for a touch that ended this frame.
struct Slot {
    PointerEventData data;
    bool active = false;
    bool seen = false;
    int releasedFrame = -1;
};

struct State {
    Slot slots[EventSystem::kMaxPointers];
    Ref<GameObject> selected;
    int dragThreshold = 10;
    std::vector<RaycastResult> hits;
    std::vector<RaycastResult> canvasHits;
    std::vector<Canvas*> canvases;
} S;

// Appends hits depth first, a node before its children, so later entries lie above earlier ones;
// RaycastAll relies on this when it reverses the list.
void HitNode(const RectTransform* rt, const Canvas* root, Vec2 screen, bool blocks, std::vector<RaycastResult>& out) {
    if (!rt || !rt->gameObject()->activeInHierarchy()) return;
    UiNodeParts n = UiNodeParts::Of(rt);
    GameObject* go = rt->gameObject();
    // A nested canvas with its own sorting is left out with its whole subtree, since it does not
    // follow this canvas's order.
    if (n.canvas && n.canvas != root && n.canvas->overrideSorting()) return;
    // A group can only take raycasts away from its subtree, unless it ignores its parents: then
    // its own flag replaces the inherited one, even a false one.
    if (n.group) blocks = n.group->ignoreParentGroups() ? n.group->blocksRaycasts() : blocks && n.group->blocksRaycasts();
    // Returning here drops the children along with the node, so content outside a mask takes no
    // hits.
    if (n.mask && !n.rect->ContainsScreenPoint(screen)) return;
    if (blocks)
        for (int i = 0; i < n.graphicCount; ++i) {
            Graphic* g = n.graphics[i];
            Vec2 local;
            if (!g->raycastTarget() || !n.rect->ScreenPointToLocalPoint(screen, local) || !g->HitTest(local)) continue;
            RaycastResult r;
            r.gameObject = go;
            r.graphic = g;
            r.screenPosition = screen;
            r.worldPosition = Vec3(go->transform()->localToWorldMatrix() * Vec4(local, 0.0f, 1.0f));
            out.push_back(r);
        }
    for (const RectTransform* c : rt->childRects()) HitNode(c, root, screen, blocks, out);
}

// Finds the nearest shared ancestor, which may be a or b itself; null for separate hierarchies
// makes ExitAndEnter walk up to the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        for (Transform* u = b->transform(); u; u = u->parent())
            if (t == u) return t->gameObject();
    return nullptr;
}

// Exits run upwards from the old object and enters upwards from the new one, both stopping below
// the shared ancestor. Moving from A/B/C to A/B/D sends exit to C and enter to D, and nothing to A
// or B.
void ExitAndEnter(PointerEventData& e, GameObject* enter) {
    if (!enter || !e.pointerEnter) {
        for (auto& h : e.hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), e, &IPointerExitHandler::OnPointerExit);
        e.hovered.clear();
        if (!enter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter.get() == enter) return;
    GameObject* common = CommonRoot(e.pointerEnter.get(), enter);
    for (Transform* t = e.pointerEnter ? e.pointerEnter->transform() : nullptr; t && t->gameObject() != common;
         t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(), e, &IPointerExitHandler::OnPointerExit);
        std::erase_if(e.hovered, [t](const Ref<GameObject>& h) { return h.get() == t->gameObject(); });
    }
    e.pointerEnter = enter;
    for (Transform* t = enter->transform(); t && t->gameObject() != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(), e, &IPointerEnterHandler::OnPointerEnter);
        e.hovered.emplace_back(t->gameObject());
    }
}

void Press(PointerEventData& e) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    e.eligibleForClick = true;
    e.delta = Vec2(0);
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Pressing outside the selected object, empty space included, clears the selection; nothing
    // here selects the pressed object.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != EventSystem::currentSelectedGameObject())
        EventSystem::SetSelectedGameObject(nullptr);
    ExitAndEnter(e, over);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, e, &IPointerDownHandler::OnPointerDown);
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // An object that handles clicks but not pointer down still counts as the pressed one.
    if (!pressed) pressed = click;
    float now = Time::unscaledTime();
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < 0.3f) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    e.pointerClick = click;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (e.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(), e,
                                                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void Drag(PointerEventData& e) {
    if (!e.IsPointerMoving() || !e.pointerDrag) return;
    if (!e.dragging) {
        Vec2 d = e.position - e.pressPosition;
        float t = static_cast<float>(S.dragThreshold);
        // Compares squared lengths: at threshold 10 a move of (6, 7) gives 85 < 100 and waits,
        // while (6, 8) gives 100 and starts the drag.
        if (e.useDragThreshold && glm::dot(d, d) < t * t) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.get(), e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
    }
    // Once the press targets are cleared, later moves pass null to Execute, which sends nothing,
    // so the up event is not repeated.
    if (e.pointerPress.get() != e.pointerDrag.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
        e.pointerClick = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), e, &IDragHandler::OnDrag);
}

void Release(PointerEventData& e, bool canceled) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.get();
    ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
    // Resolving the handler again from the release point lets a press on a button's label and a
    // release on its icon still click that button.
    GameObject* click = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (!canceled && e.eligibleForClick && e.pointerClick && e.pointerClick.get() == click)
        ExecuteEvents::Execute<IPointerClickHandler>(click, e, &IPointerClickHandler::OnPointerClick);
    e.eligibleForClick = false;
    e.lastPress = e.pointerPress;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerClick = nullptr;
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), e, &IEndDragHandler::OnEndDrag);
    e.dragging = false;
    e.pointerDrag = nullptr;
    ExitAndEnter(e, nullptr); // a lifted finger is over nothing
}

} // namespace

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    const auto& sorted = UiSystem::SortedCanvases();
    S.canvases.assign(sorted.begin(), sorted.end());
    for (size_t i = S.canvases.size(); i-- > 0;) {
        Canvas* c = S.canvases[i];
        S.canvasHits.clear();
        Transform* parent = c->transform()->parent();
        // HitNode starts at the canvas, so groups on the ancestors above it are asked for here.
        bool blocks = !parent || CanvasGroup::AllowsRaycasts(parent->gameObject());
        HitNode(c->rectTransform(), c, screen, blocks, S.canvasHits);
        // Both loops run backwards to put the top first: canvases A, B with hits [bg] and [panel,
        // label] give label, panel, bg.
        for (size_t k = S.canvasHits.size(); k-- > 0;) out.push_back(S.canvasHits[k]);
    }
    for (size_t k = 0; k < out.size(); ++k) out[k].index = static_cast<int>(k);
}

RaycastResult EventSystem::Raycast(Vec2 screen) {
    RaycastAll(screen, S.hits);
    return S.hits.empty() ? RaycastResult{} : S.hits.front();
}

void EventSystem::Process() {
    for (Slot& s : S.slots) s.seen = false;
    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId < 0 || t.fingerId >= kMaxPointers) continue;
        Slot& s = S.slots[t.fingerId];
        bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch first seen when already ended goes through Press and Release in one pass, so a
        // tap shorter than a frame can still click.
        bool pressed = !s.active;
        if (pressed) {
            // An end for a finger already released this frame must not replay as a second tap.
            if (released && t.phase == TouchPhase::Ended && s.releasedFrame == Time::frameCount()) continue;
            s.data = PointerEventData{};
            s.data.pointerId = t.fingerId;
            s.data.position = t.position;
            s.active = true;
        }
        s.seen = true;
        PointerEventData& e = s.data;
        e.delta = t.position - e.position;
        e.position = t.position;
        e.pointerCurrentRaycast = Raycast(t.position);
        if (pressed) Press(e);
        if (!released) {
            ExitAndEnter(e, e.pointerCurrentRaycast.gameObject.get());
            Drag(e);
        } else {
            Release(e, t.phase == TouchPhase::Canceled);
            s.active = false;
            s.releasedFrame = Time::frameCount();
        }
    }
    for (Slot& s : S.slots)
        if (s.active && !s.seen) { // the touch vanished without an end: treat as canceled
            Release(s.data, true);
            s.active = false;
            s.releasedFrame = Time::frameCount();
        }
    Vec2 wheel = Input::mouseScrollDelta();
    if (wheel != Vec2(0)) {
        PointerEventData e;
        e.pointerId = -1;
        e.position = Vec2(Input::mousePosition());
        e.scrollDelta = wheel;
        e.pointerCurrentRaycast = Raycast(e.position);
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(e.pointerCurrentRaycast.gameObject.get(), e,
                                                        &IScrollHandler::OnScroll);
    }
}

void EventSystem::Reset() {
    // Fresh slots also lose their releasedFrame, so a touch released this frame no longer counts
    // as over the UI. The drag threshold is kept.
    for (Slot& s : S.slots) s = Slot{};
    S.selected = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto over = [](const Slot& s) {
        bool current = s.active || s.releasedFrame == Time::frameCount();
        return current && s.data.pointerCurrentRaycast.isValid();
    };
    if (pointerId >= 0) return pointerId < kMaxPointers && over(S.slots[pointerId]);
    bool anyTracked = false;
    for (const Slot& s : S.slots) {
        if (over(s)) return true;
        anyTracked |= s.active;
    }
    return !anyTracked && Raycast(Vec2(Input::mousePosition())).isValid();
}

GameObject* EventSystem::currentSelectedGameObject() { return S.selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (S.selected.get() == go) return;
    BaseEventData e;
    // The old object hears deselect while it is still reported as selected; the new one hears
    // select after it has become so.
    ExecuteEvents::Execute<IDeselectHandler>(S.selected.get(), e, &IDeselectHandler::OnDeselect);
    S.selected = go;
    ExecuteEvents::Execute<ISelectHandler>(go, e, &ISelectHandler::OnSelect);
}

int EventSystem::pixelDragThreshold() { return S.dragThreshold; }
// Zero lets the first movement start a drag; negative values become zero.
void EventSystem::SetPixelDragThreshold(int pixels) { S.dragThreshold = std::max(0, pixels); }

const PointerEventData* EventSystem::GetPointer(int pointerId) {
    if (pointerId < 0 || pointerId >= kMaxPointers || !S.slots[pointerId].active) return nullptr;
    // Points into the live slot, so later Process calls change what the caller sees.
    return &S.slots[pointerId].data;
}

} // namespace engine
