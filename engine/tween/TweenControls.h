#pragma once
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenKey.h"

#include <cstdint>

namespace engine {

class Object;

/// Generation-checked reference to a pooled tween or sequence. Reads as inactive once the tween
/// is killed (or completes and auto-kills); every call on it then does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    /// True once the handle was given by the library (it may be killed since; see IsActive).
    bool valid() const { return generation_ != 0; }
    bool operator==(const TweenHandle&) const = default;

protected:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// Settings, callbacks, controls and queries shared by Tween and Sequence. Setters return the
/// handle so calls chain: `DOMove(t, p, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f)`.
/// Timing settings (delay, loops, speed) of a tween already nested in a sequence are refused
/// with a warning; its ease and callbacks may still change. Controls (Kill, Pause, ...) act on
/// root tweens only: a nested tween follows its sequence.
template <typename Self> class TweenControls : public TweenHandle {
public:
    TweenControls() = default;
    TweenControls(uint32_t index, uint32_t generation) : TweenHandle(index, generation) {}

    /// Back ease: `overshootOrAmplitude` is the overshoot; elastic: the amplitude; flash: the count.
    Self SetEase(Ease ease);
    Self SetEase(Ease ease, float overshootOrAmplitude);
    /// Elastic amplitude and period (fraction of the duration), or flash count and power.
    Self SetEase(Ease ease, float overshootOrAmplitude, float period);
    /// The curve is copied; it is read over [0, its last key's time].
    Self SetEase(const AnimationCurve& curve);
    Self SetEase(EaseFunction function);
    /// Seconds before the first loop (not repeated by loops).
    Self SetDelay(float seconds);
    /// `loops` -1 repeats forever; 0 counts as 1. Nested tweens cannot loop forever.
    Self SetLoops(int loops, LoopType type = LoopType::Restart);
    /// True: unscaled time (runs while the game is paused at time scale 0).
    Self SetUpdate(bool ignoreTimeScale);
    /// Multiplies this tween's clock; 0 holds it.
    Self SetTimeScale(float scale);
    /// False keeps the tween alive (at its end) after completion until killed.
    Self SetAutoKill(bool autoKill);
    Self SetId(TweenKey id);
    /// The target is what Kill(target) finds. An engine object also links the tween's life to it.
    Self SetTarget(const Object* target);
    Self SetTarget(const void* target);
    /// The tween stops silently (no callbacks) once `owner` is destroyed.
    Self SetLink(const Object* owner);

    Self OnStart(TweenCallback callback);
    /// After the delay, and each time Play() resumes it.
    Self OnPlay(TweenCallback callback);
    Self OnPause(TweenCallback callback);
    /// Every update, after the value was written.
    Self OnUpdate(TweenCallback callback);
    /// At the end of every loop, the last one included.
    Self OnStepComplete(TweenCallback callback);
    Self OnComplete(TweenCallback callback);
    /// When killed, completion and auto-kill included (after OnComplete).
    Self OnKill(TweenCallback callback);
    Self OnRewind(TweenCallback callback);

    /// `complete` runs the completion first (OnComplete fires once), then kills.
    void Kill(bool complete = false) const;
    /// Jumps to the end; an infinite tween ends its current loop.
    void Complete(bool withCallbacks = true) const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    /// Back to the start values, playing; `includeDelay` waits the delay again.
    void Restart(bool includeDelay = true) const;
    /// Back to the start values, paused.
    void Rewind(bool includeDelay = true) const;
    /// Seconds from the start, loops included (the delay is skipped). Callbacks crossed fire.
    void Goto(float seconds, bool andPlay = false) const;

    bool IsActive() const;
    /// Active, started or waiting its delay, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    bool HasId(TweenKey id) const;
    /// Seconds played, not counting the delay.
    float Elapsed(bool includeLoops = true) const;
    /// One loop, or all of them (-1 when infinite). Speed-based tweens know it once started.
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const;
    float Delay() const;
    float timeScale() const;

protected:
    Self self() const { return Self(index_, generation_); }
};

} // namespace engine
