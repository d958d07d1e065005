#pragma once
#include "engine/ui/PointerEventData.h"

#include <vector>

namespace engine {

class GameObject;

/// Routes pointers to the UI. Once a frame, right after input, every touch (the mouse is touch 0)
/// is hit-tested against the canvases from the top: the top-most graphic with raycastTarget whose
/// canvas groups block raycasts and whose masks contain the point. The events then go, as the
/// toolkit the game was written for sends them, to the first object from the hit upwards that
/// handles each: enter and exit along the hovered chain, down, up and click (a click needs the
/// release over the object that took the press), potential-drag, begin-drag once the pointer moved
/// pixelDragThreshold pixels, drag, end-drag, select and deselect, and scroll for the mouse wheel.
/// Starting to drag something other than the pressed object cancels the press (a button inside a
/// scroll view does not click when the view is dragged). A canceled touch (focus loss) releases
/// without a click.
class EventSystem {
public:
    static constexpr int kMaxPointers = 10;

    static void Process();
    /// Forgets every pointer and the selection without sending events (scene changes).
    static void Reset();

    /// Whether a pointer is over a UI hit target: `pointerId` a touch's fingerId (the mouse's left
    /// button is 0), or -1 for any touch, or the mouse position when nothing touches. Answers for
    /// this frame, including touches released in it, so world input can ignore them.
    static bool IsPointerOverGameObject(int pointerId = -1);

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* go);

    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);

    /// Every hit under a screen point, top-most first.
    static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);
    static RaycastResult Raycast(Vec2 screen);
    /// The tracked data of a touch that is down, or null.
    static const PointerEventData* GetPointer(int pointerId);
};

} // namespace engine
