/*
 * Serves the playback controls of a root tween: each turns nested tweens away first, then changes
 * the record's flags and, where the animated value has to move, goes through GotoPos. That call
 * can run user code which kills the tween, so index and generation are saved before it and checked
 * with Alive before the record is touched again. AfterGoto then kills a tween that has finished
 * and is not to be kept. From differs: it rewrites the start and end values, and has to come
 * before startup.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

// TweenManager: the controls of a root tween.

namespace engine::detail {

bool TweenManager::CheckRootSetting(const TweenRecord& r, const char* what) {
    if (r.IsRoot()) return true;
    Log::Warning("tween: {} of a tween inside a sequence is ignored; set it on the sequence", what);
    return false;
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
    if (!CheckRootSetting(r, "Kill")) return;
    if (complete) {
        r.killAfterComplete = true;
        if (r.completing) return; // the completion under way kills it after OnComplete
        // Complete ends in AfterGoto, which sees killAfterComplete and kills the tween even when
        // autoKill is off. A tween that is already complete has nothing left to play and goes
        // straight to KillNow.
        if (!r.isComplete) {
            Complete(r, true);
            return;
        }
    }
    KillNow(r);
}

void TweenManager::Complete(TweenRecord& r, bool withCallbacks) {
    if (!CheckRootSetting(r, "Complete") || r.isComplete) return;
    uint32_t index = r.index, generation = r.generation;
    r.delayDone = true;
    // The forced completion ignores the loop and time arguments. A tween that loops forever ends
    // with the loop it is in.
    GotoPos(r, 0, 0.0f, withCallbacks, false, true);
    if (Alive(index, generation)) AfterGoto(r);
}

void TweenManager::Pause(TweenRecord& r) {
    if (!CheckRootSetting(r, "Pause") || !r.playing) return;
    r.playing = false;
    Fire(r, &TweenRecord::onPause);
}

void TweenManager::Play(TweenRecord& r) {
    if (!CheckRootSetting(r, "Play") || r.playing || r.isComplete) return;
    r.playing = true;
    // onPlay does not fire here: Advance fires it on the next update that gets past the delay.
    r.onPlayPending = true;
}

bool TweenManager::IsPlaying(const TweenRecord& r) {
    const TweenRecord* root = &r;
    while (!root->IsRoot())
        root = &At(root->parent);
    return root->state == RecordState::Alive && root->playing && !root->isComplete;
}

bool TweenManager::RewindInternal(TweenRecord& r, bool includeDelay, const char* what) {
    if (!CheckRootSetting(r, what)) return false;
    uint32_t index = r.index, generation = r.generation;
    // A tween that never started has no start value to go back to, so only its counters are reset
    // below. playedOnce is left as it is, which means a second run fires onPlay again but not
    // onStart.
    if (r.startupDone) GotoPos(r, 0, 0.0f, false, true, false);
    if (!Alive(index, generation)) return false;
    r.completedLoops = 0;
    r.position = 0.0f;
    r.isComplete = false;
    r.killAfterComplete = false;
    r.delayDone = !includeDelay;
    r.elapsedDelay = includeDelay ? 0.0f : r.delay;
    return true;
}

void TweenManager::Restart(TweenRecord& r, bool includeDelay) {
    if (!RewindInternal(r, includeDelay, "Restart")) return;
    r.playing = true;
    r.onPlayPending = true;
}

void TweenManager::Rewind(TweenRecord& r, bool includeDelay) {
    if (!RewindInternal(r, includeDelay, "Rewind")) return;
    r.playing = false;
    Fire(r, &TweenRecord::onRewind);
}

void TweenManager::Goto(TweenRecord& r, float seconds, bool andPlay) {
    if (!CheckRootSetting(r, "Goto")) return;
    uint32_t index = r.index, generation = r.generation;
    r.delayDone = true;
    r.elapsedDelay = r.delay;
    if (!GotoPos(r, 0, seconds, true, false, false) && !Alive(index, generation)) return;
    if (!Alive(index, generation)) return;
    // Landing on the end leaves the tween stopped even with `andPlay`.
    r.playing = andPlay && !r.isComplete;
    if (r.playing) r.onPlayPending = true;
    AfterGoto(r);
}

void TweenManager::From(TweenRecord& r, const Vec4* value, ValueKind kind, bool relative) {
    bool rotate = r.mode == TweenMode::Rotate &&
                  (r.rotateMode == RotateMode::Fast || r.rotateMode == RotateMode::FastBeyond360);
    if (!(r.mode == TweenMode::Value || r.mode == TweenMode::Jump || rotate) || !r.accessor) {
        Log::Warning("tween: From() works on value, jump and Euler rotation tweens only");
        return;
    }
    if (r.startupDone) {
        Log::Warning("tween: From() after the tween started is ignored");
        return;
    }
    ValueKind expected = rotate ? ValueKind::Vec3 : r.kind;
    // An Int tween takes its value as Float here, and an Euler rotation takes angles as Vec3.
    if (expected == ValueKind::Int) expected = ValueKind::Float;
    if (value && kind != expected) {
        Log::Error("tween: From() value type does not match the tween's value");
        return;
    }
    Vec4 current;
    if (!Read(r, current)) return;
    if (rotate) current = Pack3(Quaternion::EulerAngles(ToQuat(current)));
    // From(): the given end becomes the start and the current value the end. From(value): the
    // start is `value` and the end stays the given one.
    auto add = [&](const Vec4& a, const Vec4& b) {
        return (r.kind == ValueKind::Quat && !rotate) ? FromQuat(ToQuat(a) * ToQuat(b)) : a + b;
    };
    // With a current value of 10 and a relative end of 3, From() runs from 13 to 10, while a
    // relative From(2) runs from 12 to 13.
    Vec4 end = r.relative ? add(current, r.end) : r.end;
    Vec4 from = value ? (relative ? add(current, *value) : *value) : end;
    (rotate ? r.aux : r.start) = from;
    r.end = value ? end : current;
    r.startSet = true;
    r.isFrom = true;
    r.relative = false;
    // Shows the start value at once, even if a delay is still to come. It stays last because a
    // throwing setter kills the tween.
    Write(r, rotate ? FromQuat(Quaternion::Euler(Xyz(from))) : from);
}

} // namespace engine::detail
