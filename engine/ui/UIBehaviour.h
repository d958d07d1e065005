#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class RectTransform;

/// What a UI component is to the canvas walk (draw, hit test, layout), so the walk classifies each
/// component with one virtual call instead of a chain of casts.
enum class UiRole : uint8_t { Other, Graphic, Group, Mask, Canvas, Effect, LayoutGroup, LayoutFitter, LayoutElement };

/// One axis of a layout element: negative values mean "not set".
struct LayoutProps {
    float min = -1.0f;
    float preferred = -1.0f;
    float flexible = -1.0f;
    /// Higher wins where set (a LayoutElement overrides what an image or text reports).
    int priority = 0;
};

/// Base of every UI component. Adding one gives the object a RectTransform if it has none.
class UIBehaviour : public Behaviour {
public:
    RectTransform* rectTransform() const;
    virtual UiRole uiRole() const { return UiRole::Other; }
    /// Layout properties along axis 0 (x) or 1 (y); false when the component reports none.
    virtual bool GetLayoutProperties(int axis, LayoutProps& out) const;

protected:
    void OnAttached() override;

private:
    mutable Ref<RectTransform> rect_;
};

} // namespace engine
