#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Graphic;
class Image;

/// Tints of a Selectable's states; multiplied by colorMultiplier and faded over fadeDuration
/// seconds of unscaled time.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

/// Sprites a SpriteSwap transition shows instead of the target image's own (null: keep it).
struct SpriteState {
    SpritePtr highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
};

/// Base of the controls: interactable (its own flag and every canvas group above), a visual
/// transition of its target graphic (colour tint or sprite swap) between normal, highlighted,
/// pressed, selected and disabled, and selection on press.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    /// Its own flag and the canvas groups above.
    bool IsInteractable() const;
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return sprites_; }
    void SetSpriteState(const SpriteState& s) { sprites_ = s; }
    /// Defaults to the object's first graphic.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Image* image() const;
    void Select();
    SelectionState currentSelectionState() const;
    bool isPressed() const { return IsInteractable() && pointerDown_ && pointerInside_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Follows outside changes (a canvas group turning off interaction).
    void Update() override;
    void Transit(bool instant);

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState sprites_;
    mutable Ref<Graphic> target_;
    SpritePtr originalSprite_;
    bool haveOriginal_ = false;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool selected_ = false;
    SelectionState shown_ = SelectionState::Normal;
};

} // namespace engine
