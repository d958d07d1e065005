/*
 * Turns the chained setters, controls and queries of a tween handle into reads and writes of the
 * pooled record behind it. Calls resolve index and generation through the manager when they run,
 * so once the tween is gone setters and controls do nothing and queries return false or zero.
 * Setters write the record's fields and return a fresh handle with the same index and generation.
 * Controls pass the resolved record to the manager, which carries out the change. Queries compute
 * their answers from the record's duration, position and completed loops.
 */
#include "engine/tween/TweenControls.h"

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

using detail::Manager;
using detail::TweenRecord;

namespace {
/// Runs `fn` on the record behind `h`; does nothing once the tween is gone.
template <typename F> void With(const TweenHandle& h, F&& fn) {
    // The record pointer is used only for the length of this call; keeping it longer would bypass
    // the generation check that detects a reused slot.
    if (TweenRecord* r = Manager().Resolve(h)) fn(*r);
}

// Shares the manager's clamping: negative or NaN seconds become 0 and values over its limit become
// the limit, each with a warning.
float NonNegative(float v, const char* what) { return detail::TweenManager::CheckedSeconds(v, what); }
float TimeScale(float v) {
    // NaN fails this test and also the one against 1e6, so it ends up as 0 like a negative scale;
    // 2e6 becomes 1e6.
    if (v >= 0.0f && v <= 1e6f) return v;
    Log::Warning("tween: time scale {} is not from 0 to 1000000; using {}", v, v > 1e6f ? 1e6f : 0.0f);
    return v > 1e6f ? 1e6f : 0.0f;
}
} // namespace

// Fills in the default parameter and period, then forwards to the three-argument overload, where
// the record is written.
template <typename Self> Self TweenControls<Self>::SetEase(Ease ease) {
    return SetEase(ease, Easing::DefaultParameter(ease), Easing::kDefaultPeriod);
}

template <typename Self> Self TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude) {
    return SetEase(ease, overshootOrAmplitude, Easing::kDefaultPeriod);
}

template <typename Self>
Self TweenControls<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    // Clears the function and the curve as well, so that a custom ease set earlier does not stay
    // behind next to the named one.
    With(*this, [&](TweenRecord& r) {
        r.ease = ease;
        r.easeParam = overshootOrAmplitude;
        r.easePeriod = period;
        r.easeFunction = nullptr;
        r.easeCurve.reset();
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetEase(const AnimationCurve& curve) {
    // Function and curve exclude each other: setting one clears the other, and both mark the ease
    // as Custom. The record shares ownership of an immutable copy, so later edits to the caller's
    // curve have no effect on the tween.
    With(*this, [&](TweenRecord& r) {
        r.ease = Ease::Custom;
        r.easeFunction = nullptr;
        r.easeCurve = std::make_shared<const AnimationCurve>(curve);
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetEase(EaseFunction function) {
    With(*this, [&](TweenRecord& r) {
        // A null function is refused before any field changes, because Custom with neither
        // function nor curve would leave nothing to evaluate.
        if (!function) {
            Log::Warning("tween: SetEase with no function; ease unchanged");
        } else {
            r.ease = Ease::Custom;
            r.easeFunction = function;
            r.easeCurve.reset();
        }
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetDelay(float seconds) {
    With(*this, [&](TweenRecord& r) {
        // The root check comes first, so a refused call neither changes the delay nor warns about
        // its value.
        if (Manager().CheckRootSetting(r, "SetDelay")) r.delay = NonNegative(seconds, "delay");
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetLoops(int loops, LoopType type) {
    With(*this, [&](TweenRecord& r) {
        if (Manager().CheckRootSetting(r, "SetLoops")) {
            // Normalises the count: -5 is stored as -1 (endless), 0 as 1, and 3 stays 3. Duration
            // and ElapsedPercentage rely on a negative count meaning endless.
            r.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            r.loopType = type;
        }
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetUpdate(bool ignoreTimeScale) {
    With(*this, [&](TweenRecord& r) {
        if (Manager().CheckRootSetting(r, "SetUpdate")) r.ignoreTimeScale = ignoreTimeScale;
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetTimeScale(float scale) {
    With(*this, [&](TweenRecord& r) {
        if (Manager().CheckRootSetting(r, "SetTimeScale")) r.timeScale = TimeScale(scale);
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetAutoKill(bool autoKill) {
    // Written without the root check used for the timing settings, so it is also stored on a
    // nested tween.
    With(*this, [&](TweenRecord& r) { r.autoKill = autoKill; });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetId(TweenKey id) {
    // An empty key removes the id, after which HasId returns false for any key.
    With(*this, [&](TweenRecord& r) { r.id = id; });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetTarget(const Object* target) {
    // Sets both what the tween is found by and what its life depends on. Null clears both. The
    // separate linked flag is needed because an empty link handle alone could not tell "never
    // linked" from "object destroyed".
    With(*this, [&](TweenRecord& r) {
        r.target = target;
        r.linked = target != nullptr;
        r.link = target ? target->handle() : ObjectHandle{};
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetTarget(const void* target) {
    // Changes only the search target. A link made earlier by SetLink or by the Object overload
    // stays in force, since a plain pointer carries no handle to check.
    With(*this, [&](TweenRecord& r) { r.target = target; });
    return self();
}

template <typename Self> Self TweenControls<Self>::SetLink(const Object* owner) {
    // Leaves the target alone, so the tween can be found by one object and end with another. A
    // null owner removes the link.
    With(*this, [&](TweenRecord& r) {
        r.linked = owner != nullptr;
        r.link = owner ? owner->handle() : ObjectHandle{};
    });
    return self();
}

template <typename Self> Self TweenControls<Self>::OnStart(TweenCallback cb) {
    // Each event has one slot: a new callback replaces the previous one rather than adding to it,
    // and an empty one clears it. The same holds for the setters below.
    With(*this, [&](TweenRecord& r) { r.onStart = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnPlay(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onPlay = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnPause(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onPause = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnUpdate(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onUpdate = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnStepComplete(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onStepComplete = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnComplete(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onComplete = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnKill(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onKill = std::move(cb); });
    return self();
}
template <typename Self> Self TweenControls<Self>::OnRewind(TweenCallback cb) {
    With(*this, [&](TweenRecord& r) { r.onRewind = std::move(cb); });
    return self();
}

template <typename Self> void TweenControls<Self>::Kill(bool complete) const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Kill(*r, complete);
}
template <typename Self> void TweenControls<Self>::Complete(bool withCallbacks) const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Complete(*r, withCallbacks);
}
template <typename Self> void TweenControls<Self>::Pause() const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Pause(*r);
}
template <typename Self> void TweenControls<Self>::Play() const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Play(*r);
}
template <typename Self> void TweenControls<Self>::TogglePause() const {
    // Decides on the record's raw playing flag, not on IsPlaying, which asks the manager.
    if (TweenRecord* r = Manager().Resolve(*this)) r->playing ? Manager().Pause(*r) : Manager().Play(*r);
}
template <typename Self> void TweenControls<Self>::Restart(bool includeDelay) const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Restart(*r, includeDelay);
}
template <typename Self> void TweenControls<Self>::Rewind(bool includeDelay) const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Rewind(*r, includeDelay);
}
template <typename Self> void TweenControls<Self>::Goto(float seconds, bool andPlay) const {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().Goto(*r, seconds, andPlay);
}

template <typename Self> bool TweenControls<Self>::IsActive() const {
    return Manager().Resolve(*this) != nullptr;
}
template <typename Self> bool TweenControls<Self>::IsPlaying() const {
    const TweenRecord* r = Manager().Resolve(*this);
    return r && Manager().IsPlaying(*r);
}
template <typename Self> bool TweenControls<Self>::IsComplete() const {
    const TweenRecord* r = Manager().Resolve(*this);
    // True only while the completed record is still alive, so after an auto-kill this reads false.
    // Keep the tween with SetAutoKill(false) to poll it.
    return r && r->isComplete;
}
template <typename Self> bool TweenControls<Self>::HasId(TweenKey id) const {
    const TweenRecord* r = Manager().Resolve(*this);
    // The empty test keeps a tween without an id from matching an empty key, as two empty keys
    // compare equal.
    return r && !id.empty() && r->id == id;
}

template <typename Self> float TweenControls<Self>::Elapsed(bool includeLoops) const {
    const TweenRecord* r = Manager().Resolve(*this);
    if (!r) return 0.0f;
    // Once complete, the last loop is already in completedLoops, so position is not added again: 3
    // loops of 2 s give 6. While running, one finished loop plus position 0.5 gives 2.5.
    if (r->isComplete)
        return includeLoops ? r->duration * static_cast<float>(r->completedLoops) : r->duration;
    return includeLoops ? r->duration * static_cast<float>(r->completedLoops) + r->position : r->position;
}
template <typename Self> float TweenControls<Self>::Duration(bool includeLoops) const {
    const TweenRecord* r = Manager().Resolve(*this);
    // A speed-based tween's duration is not settled until startup is done, so 0 is reported until
    // then.
    if (!r || (r->speedBased && !r->startupDone)) return 0.0f;
    if (!includeLoops) return r->duration;
    // For 3 loops of 2 s this is 6; an endless tween gives -1, which callers must test for before
    // dividing.
    return r->loops < 0 ? -1.0f : r->duration * static_cast<float>(r->loops);
}
template <typename Self> float TweenControls<Self>::ElapsedPercentage(bool includeLoops) const {
    const TweenRecord* r = Manager().Resolve(*this);
    if (!r) return 0.0f;
    float d = Duration(includeLoops);
    if (d < 0.0f) d = r->duration; // infinite: progress of the current loop
    // Guards the division for zero-length tweens and speed-based ones not yet started: they jump
    // from 0 to 1 on completion.
    if (d <= 0.0f) return r->isComplete ? 1.0f : 0.0f;
    // Elapsed must cover the same span as d. For an endless tween d is one loop, so loops are left
    // out: position 0.5 of 2 s gives 0.25, however many loops have passed.
    return Elapsed(includeLoops && r->loops >= 0) / d;
}
template <typename Self> int TweenControls<Self>::CompletedLoops() const {
    const TweenRecord* r = Manager().Resolve(*this);
    return r ? r->completedLoops : 0;
}
template <typename Self> int TweenControls<Self>::Loops() const {
    const TweenRecord* r = Manager().Resolve(*this);
    // SetLoops never stores 0, so after it a 0 here means the tween is gone; -1 means endless.
    return r ? r->loops : 0;
}
template <typename Self> float TweenControls<Self>::Delay() const {
    const TweenRecord* r = Manager().Resolve(*this);
    return r ? r->delay : 0.0f;
}
template <typename Self> float TweenControls<Self>::timeScale() const {
    const TweenRecord* r = Manager().Resolve(*this);
    // 0 is returned both for a dead tween and for one held at scale 0; IsActive tells them apart.
    return r ? r->timeScale : 0.0f;
}

// The member bodies live in this source file, so both instantiations must be made here for other
// sources to link. Another Self type would need its own line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

} // namespace engine
