#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;

/// Drags its content inside a viewport. A release keeps the content moving (inertia, slowing by
/// decelerationRate per second); past the edges the content is held back (Clamped), pulled back
/// like a spring taking about `elasticity` seconds (Elastic, rubber-banding while dragged), or left
/// alone (Unrestricted). Works in unscaled time, so it scrolls in paused menus.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// Raised with normalizedPosition whenever the content or the bounds move.
    Event<Vec2> onValueChanged;

    RectTransform* content() const;
    void SetContent(RectTransform* c);
    /// Null: the scroll view's own rectangle.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v);
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void SetElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool v) { inertia_ = v; }
    /// Fraction of the speed kept after one second.
    float decelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r);
    float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }
    /// Reference pixels per second.
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(0); }
    bool isDragging() const { return dragging_; }

    /// 0 at the left / bottom, 1 at the right / top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* ViewRect() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalized(float value, int axis);
    float Normalized(int axis);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 1.0f;

    Vec2 velocity_{0};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStart_{0};
    Vec2 contentStart_{0};
    Rect viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_{0};
    bool havePrev_ = false;
};

} // namespace engine
