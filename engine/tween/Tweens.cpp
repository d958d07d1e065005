/*
 * Creates tweens from plain functions and passes bulk operations and settings on to the one shared
 * manager. Creation checks the callables, takes a slot from TweenBuilder and then moves the
 * accessor data into it. Bulk operations run a small lambda on each root that ForEachRoot picks,
 * and return its count. No state is kept here: defaults, time scale and pool live in the manager.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenManager.h"

namespace engine {

using detail::Manager;
using detail::TweenRecord;

namespace {
/// Accessor data of Tweens::To: the caller's getter and setter.
template <typename V> struct GetSet {
    TweenGetter<V> get;
    TweenSetter<V> set;
    // Every value type travels as four floats, so the stepping code needs no templates; V matters
    // only here and in Set.
    Vec4 Get() const { return TweenValue<V>::Pack(get()); }
    // For int, Unpack rounds to the nearest whole number: a stepped value of 2.6 reaches the
    // setter as 3.
    void Set(const Vec4& v) { set(TweenValue<V>::Unpack(v)); }
};

template <typename V>
Tween MakeTo(TweenGetter<V> getter, TweenSetter<V> setter, const V& end, float duration) {
    // Checked before a slot is taken, so a refused call creates nothing and returns an empty
    // Tween.
    if (!getter || !setter) {
        Log::Error("Tweens::To: a getter and a setter are required");
        return {};
    }
    // The accessor and kind describe how to handle the data; Place then puts the data itself in
    // the slot. `end` is packed the same way as the getter's result, so the two can be subtracted.
    auto slot = TweenBuilder::Value(TweenBuilder::AccessorOf<GetSet<V>>(), TweenValue<V>::kind,
                                    TweenValue<V>::Pack(end), duration);
    return TweenBuilder::Place(slot, GetSet<V>{std::move(getter), std::move(setter)});
}

/// Accessor data of Virtual::Float: the value lives in the tween.
struct VirtualFloat {
    // Holds `from` until the first Set, so reading the start value at startup yields `from`.
    float value;
    InlineFunction<void(float), 48> onUpdate;
    Vec4 Get() const { return {value, 0, 0, 0}; }
    void Set(const Vec4& v) {
        // Stored before the call, so Get already agrees with what the callback is told.
        value = v.x;
        onUpdate(value);
    }
};
} // namespace

Tween Tweens::To(TweenGetter<float> g, TweenSetter<float> s, float end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(TweenGetter<int> g, TweenSetter<int> s, int end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(TweenGetter<Vec2> g, TweenSetter<Vec2> s, const Vec2& end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(TweenGetter<Vec3> g, TweenSetter<Vec3> s, const Vec3& end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(TweenGetter<Vec4> g, TweenSetter<Vec4> s, const Vec4& end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(TweenGetter<Quat> g, TweenSetter<Quat> s, const Quat& end, float d) {
    return MakeTo(std::move(g), std::move(s), end, d);
}

// The return type is qualified because inside Tweens the plain name means this function. The
// result is built from the record's index and generation, not from a pointer to it.
engine::Sequence Tweens::Sequence() {
    TweenRecord& r = Manager().Create(true);
    TweenHandle h = Manager().HandleOf(r);
    return engine::Sequence(h.index(), h.generation());
}

engine::Sequence Tweens::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
    // Tested before the sequence is made, so a missing callback leaves no idle sequence running.
    if (!callback) {
        Log::Error("Tweens::DelayedCall: no callback");
        return {};
    }
    // The interval goes in first, which places the callback at its end: a delay of 2 calls back 2
    // seconds in.
    return Sequence().AppendInterval(delay).AppendCallback(std::move(callback)).SetUpdate(ignoreTimeScale);
}

Tween Tweens::Virtual::Float(float from, float to, float duration, InlineFunction<void(float), 48> onUpdate) {
    if (!onUpdate) {
        Log::Error("Tweens::Virtual::Float: no update function");
        return {};
    }
    auto slot = TweenBuilder::Value(TweenBuilder::AccessorOf<VirtualFloat>(), ValueKind::Float,
                                    Vec4(to, 0, 0, 0), duration);
    // `from` is not passed to the builder as a start; it goes in as the stored value, which Get
    // returns.
    return TweenBuilder::Place(slot, VirtualFloat{from, std::move(onUpdate)});
}

float Tweens::Virtual::EasedValue(float from, float to, float t, Ease ease) {
    // The eased factor scales the whole distance: from 10 to 20 with a factor of 0.25 gives 12.5.
    // A factor above 1, as overshooting eases produce, goes past `to`.
    return from + (to - from) * Easing::Evaluate(ease, t);
}
float Tweens::Virtual::EasedValue(float from, float to, float t, Ease ease, float overshootOrAmplitude,
                                  float period) {
    return from + (to - from) * Easing::Evaluate(ease, t, overshootOrAmplitude, period);
}
Vec3 Tweens::Virtual::EasedValue(const Vec3& from, const Vec3& to, float t, Ease ease) {
    return from + (to - from) * Easing::Evaluate(ease, t);
}

// The false asks ForEachRoot for the roots matching `key`; the functions for all tweens pass an
// empty key and true instead.
int Tweens::Kill(TweenKey key, bool complete) {
    return Manager().ForEachRoot(key, false, [&](TweenRecord& r) { Manager().Kill(r, complete); });
}
int Tweens::Complete(TweenKey key, bool withCallbacks) {
    return Manager().ForEachRoot(key, false, [&](TweenRecord& r) { Manager().Complete(r, withCallbacks); });
}
int Tweens::Pause(TweenKey key) {
    return Manager().ForEachRoot(key, false, [](TweenRecord& r) { Manager().Pause(r); });
}
int Tweens::Play(TweenKey key) {
    return Manager().ForEachRoot(key, false, [](TweenRecord& r) { Manager().Play(r); });
}
int Tweens::TogglePause(TweenKey key) {
    // Decided for each tween by itself, so in a mixed group the playing ones pause and the paused
    // ones play.
    return Manager().ForEachRoot(key, false,
                                 [](TweenRecord& r) { r.playing ? Manager().Pause(r) : Manager().Play(r); });
}
int Tweens::Restart(TweenKey key, bool includeDelay) {
    return Manager().ForEachRoot(key, false, [&](TweenRecord& r) { Manager().Restart(r, includeDelay); });
}
int Tweens::Rewind(TweenKey key, bool includeDelay) {
    return Manager().ForEachRoot(key, false, [&](TweenRecord& r) { Manager().Rewind(r, includeDelay); });
}
int Tweens::Goto(TweenKey key, float seconds, bool andPlay) {
    return Manager().ForEachRoot(key, false, [&](TweenRecord& r) { Manager().Goto(r, seconds, andPlay); });
}
bool Tweens::IsTweening(TweenKey key, bool alsoPlaying) {
    // ForEachRoot's own count would include paused matches, so the lambda counts: every match adds
    // one, or only the playing ones with `alsoPlaying`.
    int found = 0;
    Manager().ForEachRoot(key, false,
                          [&](TweenRecord& r) { found += !alsoPlaying || Manager().IsPlaying(r); });
    return found > 0;
}

int Tweens::KillAll(bool complete) {
    // With true the empty key is not a filter; every root is visited.
    return Manager().ForEachRoot({}, true, [&](TweenRecord& r) { Manager().Kill(r, complete); });
}
int Tweens::CompleteAll(bool withCallbacks) {
    return Manager().ForEachRoot({}, true, [&](TweenRecord& r) { Manager().Complete(r, withCallbacks); });
}
int Tweens::PauseAll() {
    return Manager().ForEachRoot({}, true, [](TweenRecord& r) { Manager().Pause(r); });
}
int Tweens::PlayAll() {
    return Manager().ForEachRoot({}, true, [](TweenRecord& r) { Manager().Play(r); });
}
int Tweens::TotalActiveTweens() {
    // The flag limits the count to playing roots; false counts paused ones too.
    return Manager().CountRoots(false);
}
int Tweens::TotalPlayingTweens() {
    return Manager().CountRoots(true);
}
int Tweens::PoolSize() {
    return Manager().PoolSize();
}
void Tweens::Reserve(int count) {
    Manager().Reserve(count);
}

void Tweens::SetDefaultEase(Ease ease) {
    Manager().defaultEase = ease;
}
Ease Tweens::defaultEase() {
    return Manager().defaultEase;
}
void Tweens::SetDefaultAutoKill(bool autoKill) {
    Manager().defaultAutoKill = autoKill;
}
void Tweens::SetGlobalTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused along with negative numbers. Zero is
    // accepted and holds every tween still.
    if (!(scale >= 0.0f)) {
        Log::Warning("Tweens::SetGlobalTimeScale: {} is not a positive number; ignored", scale);
        return;
    }
    Manager().globalTimeScale = scale;
}
float Tweens::globalTimeScale() {
    return Manager().globalTimeScale;
}

void Tweens::Reset() {
    Manager().Reset();
}
void Tweens::Update(float scaledDelta, float unscaledDelta) {
    // Both deltas are passed on because each tween follows either scaled or unscaled time.
    Manager().Update(scaledDelta, unscaledDelta);
}

} // namespace engine
