#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

/// Raised with the multiplied coin amount when the player stops the needle.
using OnClaimSuccess = engine::Event<int>;

/// The win panel's multiplier needle: it swings over the 2x..5x dial until pressed; the press
/// freezes it and reports base × the multiplier under it.
class BonusButton : public engine::Behaviour {
public:
    /// Needle angle boundaries, degrees below the rest angle (a = z − 360).
    static constexpr float kEdge3 = -55.194f;
    static constexpr float kEdge4 = -107.237f;
    static constexpr float kEdge5 = -149.042f;
    /// One swing, seconds.
    static constexpr float kSwingSeconds = 0.7f;

    int coin = 0;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::RectTransform> control; ///< the needle
    engine::Ref<engine::Button> button;
    OnClaimSuccess onSuccess;

    /// Starts the needle and adds `listener` to onSuccess.
    void Init(int baseCoin, OnClaimSuccess::Callback listener);
    void Click();
    /// After a video that paid nothing: the needle swings again from rest and the button takes
    /// presses, so the player may try again.
    void Resume();
    /// 2..5 for the needle's current angle.
    int GetX() const;
    /// 2..5 for a needle angle around z, degrees in 0 .. 360.
    static int MultiplierFor(float angleZ);
    bool Interact() const;
    /// The needle's resting angle around z, degrees.
    static constexpr float kRestDegrees = -1.0f;
    void SetInteract(bool v);

protected:
    /// After the tweens, so the label matches the needle drawn this frame.
    void LateUpdate() override;

private:
    void Swing();
    int shown_ = -1;
};
