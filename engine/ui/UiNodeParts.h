#pragma once

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;
class RectMask2D;
class Canvas;
class Shadow;
class RectTransform;

/// The UI components of one object that the canvas walks care about, active and enabled only.
struct UiNodeParts {
    static constexpr int kMaxGraphics = 4;
    RectTransform* rect = nullptr;
    Graphic* graphics[kMaxGraphics] = {};
    int graphicCount = 0;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    Canvas* canvas = nullptr;
    const Shadow* shadow = nullptr;
    const Shadow* outline = nullptr;

    /// From the RectTransform's cached component list (no casts once warm).
    static UiNodeParts Of(const RectTransform* rt);
};

} // namespace engine
