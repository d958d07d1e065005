#pragma once
#include "engine/core/MathTypes.h"
#include "engine/tween/Easing.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenKey.h"

namespace engine {

/// Getter and setter of Tweens::To; captures up to 24 bytes stay inside the tween.
template <typename V> using TweenGetter = InlineFunction<V(), 24>;
template <typename V> using TweenSetter = InlineFunction<void(V), 24>;

/// The tween library's entry points. Tweens and sequences are pooled: once the pool has grown to
/// the largest number running at once, creating, updating and killing them allocates nothing.
/// They advance once a frame after the routines (scaled time, or unscaled with SetUpdate(true)),
/// in creation order; tweens created during that pass start on the next one. The library joins
/// the frame loop by itself the first time a tween is made. Main thread only.
///
/// Global operations take a target or an id (`TweenKey`: an object, any pointer, a string or a
/// number) and act on root tweens and sequences whose target or id matches; they return how many
/// they touched.
class Tweens {
public:
    // ---- creation ----
    static Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float end, float duration);
    static Tween To(TweenGetter<int> getter, TweenSetter<int> setter, int end, float duration);
    static Tween To(TweenGetter<Vec2> getter, TweenSetter<Vec2> setter, const Vec2& end, float duration);
    static Tween To(TweenGetter<Vec3> getter, TweenSetter<Vec3> setter, const Vec3& end, float duration);
    /// Also colours.
    static Tween To(TweenGetter<Vec4> getter, TweenSetter<Vec4> setter, const Vec4& end, float duration);
    /// Slerps to `end`.
    static Tween To(TweenGetter<Quat> getter, TweenSetter<Quat> setter, const Quat& end, float duration);
    /// An empty sequence, playing.
    static engine::Sequence Sequence();
    /// Calls `callback` after `delay` seconds of scaled time (unscaled with `ignoreTimeScale`):
    /// a sequence of an interval and the callback, so the game's delays follow slow motion.
    static engine::Sequence DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = false);

    /// Tweens of no property.
    struct Virtual {
        /// Passes a value from `from` to `to` to `onUpdate` every update (the default ease applies).
        static Tween Float(float from, float to, float duration, InlineFunction<void(float), 48> onUpdate);
        static engine::Sequence DelayedCall(float delay, TweenCallback callback,
                                            bool ignoreTimeScale = false) {
            return Tweens::DelayedCall(delay, std::move(callback), ignoreTimeScale);
        }
        /// `from + (to - from) * ease(t)`, t clamped to [0, 1].
        static float EasedValue(float from, float to, float t, Ease ease);
        static float EasedValue(float from, float to, float t, Ease ease, float overshootOrAmplitude,
                                float period);
        static Vec3 EasedValue(const Vec3& from, const Vec3& to, float t, Ease ease);
    };

    // ---- by target or id ----
    /// `complete` runs each tween's completion before killing it.
    static int Kill(TweenKey targetOrId, bool complete = false);
    static int Complete(TweenKey targetOrId, bool withCallbacks = true);
    static int Pause(TweenKey targetOrId);
    static int Play(TweenKey targetOrId);
    static int TogglePause(TweenKey targetOrId);
    static int Restart(TweenKey targetOrId, bool includeDelay = true);
    static int Rewind(TweenKey targetOrId, bool includeDelay = true);
    static int Goto(TweenKey targetOrId, float seconds, bool andPlay = false);
    /// Is any active tween matching? `alsoPlaying` ignores paused and completed ones.
    static bool IsTweening(TweenKey targetOrId, bool alsoPlaying = false);

    // ---- all tweens ----
    static int KillAll(bool complete = false);
    static int CompleteAll(bool withCallbacks = true);
    static int PauseAll();
    static int PlayAll();
    /// Root tweens and sequences alive (nested ones are not counted).
    static int TotalActiveTweens();
    static int TotalPlayingTweens();
    /// Records in the pool (alive and free): how far it has grown.
    static int PoolSize();
    /// Grows the pool ahead of time to hold `count` tweens and sequences (nested ones included).
    static void Reserve(int count);

    // ---- settings ----
    /// Ease of new tweeners (out-quad unless changed). Sequences start linear.
    static void SetDefaultEase(Ease ease);
    static Ease defaultEase();
    /// Auto-kill of new tweens and sequences (true unless changed).
    static void SetDefaultAutoKill(bool autoKill);
    /// Multiplies every tween's clock, scaled and unscaled.
    static void SetGlobalTimeScale(float scale);
    static float globalTimeScale();

    /// Kills everything silently and restores the default settings (shutdown and tests).
    static void Reset();
    /// Advances every root tween; the frame loop calls it (tests of the library may too).
    static void Update(float scaledDelta, float unscaledDelta);
};

} // namespace engine
