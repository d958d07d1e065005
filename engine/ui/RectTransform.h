#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Rect.h"

#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class UIBehaviour;

/// The 2D layout of a UI object: anchors in the parent's rectangle, a pivot, an anchored position
/// and a size delta, in reference pixels with y up. It accompanies the object's Transform (which
/// keeps rotation and scale) and owns its local x and y: every change of its own values or of the
/// parent's size writes the Transform's local position at once (the pivot's place in the parent),
/// so world positions read right straight after a change. Moving the Transform directly (a tween on
/// the local position) is picked up as a change of the anchored position on the next read;
/// reparenting keeps the world place (or the anchored position, when the local one is unchanged).
class RectTransform final : public Component {
public:
    enum class Edge { Left, Right, Top, Bottom };

    /// A new object with a RectTransform under `parent` (null: a scene root).
    static RectTransform* Create(std::string_view name, Transform* parent = nullptr);
    static RectTransform* Create(std::string_view name, RectTransform* parent);

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 a);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    /// Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vec2 p);
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    /// Lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 o);
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 o);

    /// In local space, relative to the pivot.
    Rect rect() const;
    /// Sets the size along axis 0 (x) or 1 (y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors the axis to one parent edge and places the rectangle `inset` from it.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    /// Anchors to the parent's corners with the given insets (all 0: fill the parent).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels for a
    /// screen-space canvas).
    void GetWorldCorners(Vec3 out[4]) const;
    void GetLocalCorners(Vec3 out[4]) const;
    RectTransform* parentRect() const;
    /// The RectTransforms of the direct children (null for a child without one), in order.
    const std::vector<RectTransform*>& childRects() const;
    /// The object's UI components, in component order.
    const std::vector<UIBehaviour*>& uiBehaviours() const;
    /// The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    /// Maps a screen point (Input pixels) onto this rectangle's plane, in its local space. False when
    /// the plane cannot be hit (edge-on, behind the camera, no canvas).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// The screen point of a world position through this object's canvas.
    Vec2 WorldToScreenPoint(Vec3 world) const;
    /// Where the centre of this rectangle is on screen (where a tap on it lands).
    Vec2 ScreenCentre() const;

protected:
    void OnAttached() override;

private:
    friend class Canvas;
    /// Adopts outside changes of the Transform (moved, reparented).
    void Sync() const;
    /// Recomputes the size and writes the local position; children follow a size or pivot change.
    void Apply();
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parent) const;
    ObjectHandle ParentHandle() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPos_{0.0f, 0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 size_{100.0f, 100.0f};
    Vec2 written_{0.0f, 0.0f};
    ObjectHandle parent_{};
    bool applied_ = false;

    // Per-frame walks read these instead of scanning components with casts. Each is checked
    // against the generational handles of what it was built from, so a change rebuilds it and a
    // copy (whose handles differ) never trusts the original's.
    mutable std::vector<ObjectHandle> uiKey_;
    mutable std::vector<UIBehaviour*> ui_;
    mutable std::vector<ObjectHandle> childKey_;
    mutable std::vector<RectTransform*> children_;
    mutable ObjectHandle parentKey_{};
    mutable ObjectHandle parentRectHandle_{};
    mutable RectTransform* parentRect_ = nullptr;
};

} // namespace engine
