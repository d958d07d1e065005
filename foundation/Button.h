#pragma once
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Sprite.h"
#include "foundation/Node.h"

namespace Nimbrel {

/// Sprites a Button shows on each pointer reaction; null ones leave the sprite alone.
struct ButtonSprites {
    engine::SpritePtr onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect,
        onDisabled, onEnabled;
};

/// A uniform scale animated to on a reaction; `scale` 0 means no animation.
struct ButtonScaleParameter {
    float scale = 0.0f;
    /// Seconds.
    float time = 0.0f;
};

struct ButtonScale {
    ButtonScaleParameter onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onSelect;
};

/// A pointer-driven button: sprites and a scale pop per reaction (under the sequence name
/// "button.animation", which a StopTweens without reset leaves playing), children shifted by
/// `contentOffset` while pressed, editor-wired callbacks, and the bus events ButtonDown / Up /
/// Clicked unless `disableStaticHandlers`. Not interactable: a press only marks it `active`.
class Button : public Node,
               public engine::IPointerEnterHandler,
               public engine::IPointerExitHandler,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler,
               public engine::IPointerClickHandler,
               public engine::ISelectHandler {
public:
    bool disableStaticHandlers = false;
    bool interactable = true;
    /// A pointer is down on the button.
    bool active = false;
    ButtonSprites buttonSprites;
    ButtonScale buttonScale;
    engine::Event<> pointerClick;
    engine::Event<> pointerUp;
    engine::Event<> pointerDown;
    /// Every frame while pressed.
    engine::Event<> pointerMove;
    /// Children shift while pressed.
    bool isDependentContent = true;
    /// Local units of the children.
    engine::Vec3 contentOffset{0.0f};
    bool isContentMoved = false;

    // Engine entry points.
    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnSelect(engine::BaseEventData& e) override;

    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick();
    virtual void OnPointerMove();
    virtual void OnSelect();

    virtual void OnPointerEnterSprites();
    virtual void OnPointerExitSprites();
    virtual void OnPointerDownSprites();
    virtual void OnPointerUpSprites();
    virtual void OnPointerClickSprites();
    virtual void OnSelectSprites();

    virtual void OnPointerEnterScale();
    virtual void OnPointerExitScale();
    virtual void OnPointerDownScale();
    virtual void OnPointerUpScale();
    virtual void OnPointerClickScale();
    virtual void OnSelectScale();

    /// Hooks after interactions change.
    virtual void OnInteractionsEnable();
    virtual void OnInteractionsDisable();
    /// Also sets the engine UI button of the object and shows buttonSprites.onEnabled.
    virtual void EnableInteractions();
    /// Shows buttonSprites.onDisabled.
    virtual void DisableInteractions();
    virtual void SetInteractions(bool interactable);
    virtual bool IsInteractable();

    /// Passes the sprite to the first Node of the object.
    void SetSprite(const engine::SpritePtr& sprite) override;
    /// Shifts every direct child's local position.
    void MoveContent(const engine::Vec3& offset);
    /// The per-frame step while pressed.
    void OnMove();
    /// Losing focus toggles the engine UI button off and on, clearing a stuck press.
    void OnApplicationFocus(bool focused) override;

protected:
    void Update() override;

private:
    void ShowSprite(const engine::SpritePtr& sprite);
    void PlayScale(const ButtonScaleParameter& p);
    void MoveContentBack();
};

} // namespace Nimbrel
