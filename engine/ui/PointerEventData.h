#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace engine {

/// What a hit test found under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition{0};
    /// Hit point in world space (screen pixels for screen-space canvases).
    Vec3 worldPosition{0};
    /// 0 for the top-most hit, counting down the pile.
    int index = 0;
    bool isValid() const { return gameObject.get() != nullptr; }
};

/// Base of every UI event's data; a handler may mark it used.
struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

/// One pointer (a touch, or the mouse as touch 0) as the EventSystem tracks it. Positions are
/// Input's pixels. Object references read as none once the object is destroyed.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    Vec2 position{0};
    /// Movement since the last frame.
    Vec2 delta{0};
    Vec2 pressPosition{0};
    Vec2 scrollDelta{0};
    float clickTime = -1e9f;
    int clickCount = 0;
    /// A drag must first move pixelDragThreshold pixels; a drag handler may switch that off in
    /// OnInitializePotentialDrag (joysticks do).
    bool useDragThreshold = true;
    bool dragging = false;
    bool eligibleForClick = false;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object the pointer is over (its top-most hit).
    Ref<GameObject> pointerEnter;
    /// The object that took the press (a down or click handler), cleared when a drag of another
    /// object starts.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    /// Objects told the pointer entered them (the hit and its ancestors with enter handlers).
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    bool IsScrolling() const { return scrollDelta.x != 0 || scrollDelta.y != 0; }
};

} // namespace engine
