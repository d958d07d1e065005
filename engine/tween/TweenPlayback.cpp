/*
 * Moves tweens and sequences to a point in time and runs the user code that goes with it. Advance
 * turns a frame's delta into a GotoPos call, which works out loop and position, stores them,
 * applies the value and then fires the callbacks. For a sequence the apply step moves a playhead
 * along the timeline, and GotoChild leads back into GotoPos for each nested tween it touches.
 * Accessors and callbacks run inside Guarded, and a false result tells the caller to stop, since
 * the tween may be dead or moved elsewhere.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <exception>

// TweenManager: callbacks guarded against throws, and moving tweens and sequences to a time.

namespace engine::detail {

namespace {

/// Loop crossings played one by one in a single update; beyond that the middle ones are skipped
/// (a tiny loop under a long frame would otherwise spin).
constexpr int kMaxLoopCrossings = 2;

Vec4 Snap(Vec4 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

/// Way point k of a punch: alternating sides, shrinking linearly to nothing at k = n.
Vec3 PunchPoint(const TweenRecord& r, int k, int n) {
    if (k < 0 || k >= n) return Vec3(0.0f);
    // With strength 8, elasticity 0.5 and n = 4 the points are 8, -3, 4 and -1.
    float decay = static_cast<float>(n - k) / static_cast<float>(n);
    float side = (k % 2 == 0) ? 1.0f : -r.elasticity;
    return Xyz(r.aux) * (decay * side);
}

} // namespace

// ---- callbacks ----

template <typename F> bool TweenManager::Guarded(TweenRecord& r, F&& fn) {
    uint32_t index = r.index, generation = r.generation;
    bool threw = true;
    ++callDepth_;
    try {
        fn();
        threw = false;
    } catch (const std::exception& e) {
        Log::Error("tween: a callback threw ({}); the tween was killed", e.what());
    } catch (...) {
        Log::Error("tween: a callback threw; the tween was killed");
    }
    // The library stays consistent: the throwing tween (its whole sequence) just stops. Still
    // inside the call depth, so its record is freed only once no caller holds it.
    if (threw) MarkDead(RootOf(At(index)));
    --callDepth_;
    // Also false when fn returned normally but killed its own tween, so callers must not go on
    // using the record.
    return !threw && Alive(index, generation);
}

bool TweenManager::Fire(TweenRecord& r, TweenCallback TweenRecord::*callback) {
    if (!(r.*callback)) return true;
    uint32_t generation = r.generation;
    // Moved out while it runs: it may replace itself or kill its tween.
    TweenCallback cb = std::move(r.*callback);
    bool alive = Guarded(r, [&] { cb(); });
    // Put back only if the record still belongs to the same tween and the callback did not install
    // a successor. This relies on a moved-from TweenCallback testing as empty.
    if (r.generation == generation && !(r.*callback)) r.*callback = std::move(cb);
    return alive;
}

bool TweenManager::FireItem(TweenRecord& seq, size_t item) {
    uint32_t generation = seq.generation;
    TweenCallback cb = std::move(seq.items[item].callback);
    if (!cb) return true;
    bool alive = Guarded(seq, [&] { cb(); });
    // The callback may have grown the item list; the item is still at its index.
    if (seq.generation == generation && item < seq.items.size() && !seq.items[item].callback)
        seq.items[item].callback = std::move(cb);
    return alive;
}

bool TweenManager::Read(TweenRecord& r, Vec4& out) {
    return Guarded(r, [&] { out = r.accessor->get(r.data); });
}

bool TweenManager::Write(TweenRecord& r, const Vec4& value) {
    // Only the written value is rounded; start and change keep their fractions, so rounding errors
    // do not add up.
    return Guarded(r, [&] { r.accessor->set(r.data, r.snapping ? Snap(value) : value); });
}

// ---- playback ----

float TweenManager::EaseOf(const TweenRecord& r, float t) const {
    // A custom function wins over a curve, and a curve over the named ease.
    if (r.easeFunction) return r.easeFunction(t);
    if (r.easeCurve) {
        float length = r.easeCurve->duration();
        // The curve is stretched over the whole loop: one that lasts 2 is read at 1 when t is 0.5.
        return r.easeCurve->Evaluate(length > 0.0f ? t * length : t);
    }
    return Easing::Evaluate(r.ease, t, r.easeParam, r.easePeriod);
}

Vec3 TweenManager::PathOffset(const TweenRecord& r, float e) const {
    int n = r.mode == TweenMode::Shake ? static_cast<int>(r.path.size()) : PathPoints(r);
    auto point = [&](int k) -> Vec3 {
        if (r.mode == TweenMode::Punch) return PunchPoint(r, k, n);
        return (k >= 0 && k < n) ? r.path[static_cast<size_t>(k)] : Vec3(0.0f);
    };
    // n way points between a rest at each end: n + 1 equal segments.
    int segments = n + 1;
    // With 3 way points there are 4 segments, so e = 0.625 gives u = 2.5, halfway between points 1
    // and 2. An ease that overshoots is held at the ends.
    float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    // At e = 1 this keeps the last segment with f = 1, so the offset ends exactly at rest.
    int seg = std::min(static_cast<int>(u), segments - 1);
    float f = u - static_cast<float>(seg);
    return glm::mix(point(seg - 1), point(seg), f);
}

bool TweenManager::ApplyTweener(TweenRecord& r) {
    if (!r.accessor) return true;
    // A finished tween shows the end of its last loop, not the start of one more. With 2 yoyo
    // loops that is loop 1, where t flips from 1 to 0 and the value ends where it began.
    int loop = r.isComplete ? std::max(0, r.completedLoops - 1) : r.completedLoops;
    float pos = r.isComplete ? r.duration : r.position;
    float t = r.duration > 0.0f ? pos / r.duration : (r.isComplete ? 1.0f : 0.0f);
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    if (r.loopType == LoopType::Incremental && loop != r.incrementLoops) {
        // Each loop starts where the last ended: shift by whole changes.
        float k = static_cast<float>(loop - r.incrementLoops);
        // Remembering the loops already added lets a goto jump by several loops or go back, when k
        // is negative. From loop 0 to 2 with change 10, a start of 0 becomes 20 and an end of 10
        // becomes 30.
        r.incrementLoops = loop;
        switch (r.mode) {
        case TweenMode::Value:
            if (r.kind != ValueKind::Quat) {
                r.start += r.change * k;
                r.end += r.change * k;
            }
            break;
        case TweenMode::Rotate:
            if (r.rotateMode == RotateMode::Fast || r.rotateMode == RotateMode::FastBeyond360)
                r.aux += r.change * k;
            break;
        case TweenMode::Blend:
            // The finished loop's change must stay in the value. With change 10 and 9 applied so
            // far, blendLast becomes -1; an offset of 1 in the next loop then adds 2, for a total
            // of 11.
            r.blendLast -= r.change * k;
            break;
        case TweenMode::Jump:
            r.start += r.change * k;
            r.end += r.change * k;
            break;
        default:
            break;
        }
    }
    float e = EaseOf(r, t);

    switch (r.mode) {
    case TweenMode::Value:
        if (r.kind == ValueKind::Quat)
            return Write(r, FromQuat(Quaternion::SlerpUnclamped(ToQuat(r.start), ToQuat(r.end), e)));
        return Write(r, r.start + r.change * e);
    case TweenMode::Rotate: {
        Vec3 turn = Xyz(r.change) * e;
        Quat q;
        switch (r.rotateMode) {
        case RotateMode::WorldAxisAdd:
            q = Quaternion::Euler(turn) * ToQuat(r.start);
            break;
        case RotateMode::LocalAxisAdd:
            q = ToQuat(r.start) * Quaternion::Euler(turn);
            break;
        default:
            q = Quaternion::Euler(Xyz(r.aux) + turn);
            break;
        }
        return Write(r, FromQuat(q));
    }
    case TweenMode::Blend: {
        Vec4 offset = r.change * e;
        Vec4 current;
        // The value is read afresh each time so that changes made by others, such as a second
        // blend on the same target, are kept.
        if (!Read(r, current)) return false;
        Vec4 next;
        if (r.kind == ValueKind::Quat) {
            // Undo the turn applied so far and apply the new one, about local or world axes.
            Quat step = Quaternion::Inverse(Quaternion::Euler(Xyz(r.blendLast)));
            Quat turn = Quaternion::Euler(Xyz(offset));
            Quat q = ToQuat(current);
            next = FromQuat(r.localAxes ? q * step * turn : turn * step * q);
        } else {
            next = current + (offset - r.blendLast);
        }
        r.blendLast = offset;
        return Write(r, next);
    }
    case TweenMode::Jump: {
        Vec4 v = r.start + r.change * e;
        float jumps = r.aux.y;
        if (jumps > 0.0f) {
            // With 2 jumps, e = 0.25 gives u = 0.5, the apex of the first hop, where the full
            // height is added.
            float u = std::clamp(e, 0.0f, 1.0f) * jumps;
            float f = u - std::floor(u);
            // Lands exactly on the line's end, even when the jump count is not a whole number.
            if (u >= jumps) f = 0.0f;
            v.y += r.aux.x * 4.0f * f * (1.0f - f); // parabola: 0 at take-off and landing, 1 at the apex
        }
        return Write(r, v);
    }
    case TweenMode::Punch:
    case TweenMode::Shake: {
        Vec3 offset = PathOffset(r, e);
        if (r.kind == ValueKind::Quat) return Write(r, FromQuat(ToQuat(r.start) * Quaternion::Euler(offset)));
        return Write(r, r.start + Pack3(offset));
    }
    case TweenMode::Sequence:
        break;
    }
    return true;
}

// The new loop count, position and completion are stored before any value is written or callback
// fired, so user code that calls back into the tween sees the new state.
bool TweenManager::GotoPos(TweenRecord& r, int baseLoops, float seconds, bool callbacks, bool rewind,
                           bool forceComplete) {
    uint32_t index = r.index, generation = r.generation;
    if (!r.startupDone && !Startup(r)) return false;
    // If a callback moves this same tween, the inner goto raises the serial and the outer one
    // stops without firing its remaining callbacks.
    uint32_t serial = ++r.gotoSerial;
    const float d = r.duration;
    const bool finite = r.loops >= 0;
    const int prevLoops = r.completedLoops;
    const bool wasComplete = r.isComplete;

    int loops;
    float pos;
    bool complete;
    if (forceComplete) {
        loops = finite ? r.loops : prevLoops + 1;
        pos = d;
        complete = true;
    } else if (d <= 0.0f) {
        // A tween without length is complete after any goto except a rewind, and counts one loop
        // if it loops forever.
        complete = !rewind;
        loops = complete ? (finite ? r.loops : 1) : 0;
        pos = 0.0f;
    } else {
        if (seconds >= 0.0f && seconds < d) {
            // Within the loop it is in: the common case of every frame.
            loops = baseLoops;
            pos = seconds;
        } else {
            // A negative time goes to the start of the base loop. With a 2 second loop and no base
            // loops, 5 seconds gives 2 whole loops and position 1.
            seconds = std::max(seconds, 0.0f);
            // A jump over more loops than an int holds (a tiny duration) still lands on a whole loop count.
            const double whole = std::floor(static_cast<double>(seconds) / static_cast<double>(d));
            int extra = whole < 1e9 ? static_cast<int>(whole) : 1'000'000'000;
            loops = baseLoops + extra;
            // The clamp takes up float rounding in the product, which could otherwise leave the
            // position just outside the loop.
            pos = std::clamp(seconds - static_cast<float>(extra) * d, 0.0f, d);
        }
        // Reaching the last loop's end exactly counts as complete, with the position at the end
        // rather than at 0 of a loop that does not exist.
        complete = finite && loops >= r.loops;
        if (complete) {
            loops = r.loops;
            pos = d;
        }
    }
    r.completedLoops = loops;
    r.position = pos;
    r.isComplete = complete;
    const bool completing = complete && !wasComplete && callbacks;
    // Set before the value is applied, so that a Kill with completion from user code waits for
    // onComplete instead of killing the tween halfway.
    if (completing) r.completing = true;

    bool alive = r.mode == TweenMode::Sequence ? ApplySequence(r, prevLoops, callbacks) : ApplyTweener(r);
    auto tookOver = [&] { return !Alive(index, generation) || r.gotoSerial != serial; };
    if (!alive || tookOver()) return false;
    if (callbacks) {
        if (!Fire(r, &TweenRecord::onUpdate) || tookOver()) return false;
        // Negative when going back, which fires no step callbacks. A jump over 10 loops fires 3.
        int steps = std::min(loops - prevLoops, kMaxLoopCrossings + 1);
        for (int i = 0; i < steps; ++i)
            if (!Fire(r, &TweenRecord::onStepComplete) || tookOver()) return false;
        if (completing) {
            bool ok = Fire(r, &TweenRecord::onComplete);
            if (Alive(index, generation)) r.completing = false;
            if (!ok || tookOver()) return false;
        }
    }
    return true;
}

// A nested tween stays alive when it completes, because its sequence may rewind and replay it.
void TweenManager::AfterGoto(TweenRecord& r) {
    if (r.state == RecordState::Alive && r.IsRoot() && r.isComplete && (r.autoKill || r.killAfterComplete))
        KillNow(r);
}

bool TweenManager::ApplySequence(TweenRecord& r, int prevLoops, bool callbacks) {
    const float d = r.duration;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    auto timeline = [&](int loop, float pos) {
        float t = d > 0.0f ? pos / d : 1.0f;
        // The easing bends the sequence's own time, so the head can run backwards or past the end.
        // With a linear ease and length 4, second 1 of an odd yoyo loop puts the head at 3.
        if (yoyo && (loop & 1)) t = 1.0f - t;
        return EaseOf(r, t) * d;
    };
    int target = r.isComplete ? std::max(0, r.completedLoops - 1) : r.completedLoops;
    float targetPos = r.isComplete ? d : r.position;
    if (!r.isComplete && target == 0 && targetPos <= 0.0f) {
        // Back at the very start: everything rewound, callbacks at 0 due again.
        RewindChildren(r);
        return true;
    }
    int current = std::min(prevLoops, target + 1);
    if (target < current) {
        // Going back across loops: replay the target loop from its start.
        RewindChildren(r);
        current = target;
    }
    uint32_t index = r.index, generation = r.generation;
    while (current < target) {
        if (!MoveHead(r, timeline(current, d), callbacks)) return false;
        ++current;
        int remaining = target - current;
        // Going from loop 0 to 10, loop 0 is played, current jumps from 1 to 9, and loop 9 is
        // played before the target.
        if (remaining > kMaxLoopCrossings) current += (remaining - 1) & ~1; // keeps the yoyo direction
        // A yoyo loop carries on from where the head stands; other loop types begin again with the
        // children at their start.
        if (!yoyo) RewindChildren(r);
        if (!Alive(index, generation)) return false;
    }
    return MoveHead(r, timeline(target, targetPos), callbacks);
}

// Applies what lies between the old and the new head, in timeline order going forward and in
// reverse going back.
bool TweenManager::MoveHead(TweenRecord& seq, float to, bool callbacks) {
    uint32_t index = seq.index, generation = seq.generation;
    const float from = seq.head;
    // Items are read by index on every step: callbacks may grow the list.
    if (to >= from) {
        for (size_t i = 0; i < seq.items.size(); ++i) {
            const SequenceItem& item = seq.items[i];
            float s = item.start, e = item.start + item.length;
            if (item.child == kNoIndex) {
                // The old position is excluded and the new one included, so stopping on a callback
                // and moving on fires it once. A rewound head stands at -1, which makes a callback
                // at 0 due.
                if (callbacks && from < s && s <= to && !FireItem(seq, i)) return false;
            } else if (to >= s && from < e) {
                // A child the head has jumped past is still taken to its end, so its final value
                // and callbacks are not lost.
                if (!GotoChild(seq, item.child, std::min(to - s, item.length), callbacks)) return false;
            }
        }
    } else {
        // Last to first, so where two children drive the same value, the earlier one writes last.
        for (size_t i = seq.items.size(); i-- > 0;) {
            const SequenceItem& item = seq.items[i];
            float s = item.start, e = item.start + item.length;
            if (item.child == kNoIndex) {
                // The starting position is excluded: a callback that fired as the head arrived on
                // it does not fire again when a yoyo turns there.
                if (callbacks && to < s && s < from && !FireItem(seq, i)) return false;
            } else if (from > s && to < e) {
                // A child left behind on the way back is put at its start.
                if (!GotoChild(seq, item.child, std::max(to - s, 0.0f), callbacks)) return false;
            }
        }
    }
    if (!Alive(index, generation)) return false;
    seq.head = to;
    return true;
}

// The result speaks for the sequence, not the child: a child that is dead, lost or fails to start
// is passed over while the sequence lives.
bool TweenManager::GotoChild(TweenRecord& seq, uint32_t childIndex, float local, bool callbacks) {
    uint32_t index = seq.index, generation = seq.generation;
    TweenRecord& c = At(childIndex);
    if (c.state != RecordState::Alive || c.targetLost) return true;
    if (c.linked && !ObjectRegistry::Resolve(c.link)) {
        c.targetLost = true; // its object is gone: it stops silently, the sequence goes on
        return true;
    }
    float t = local - c.delay;
    if (t < 0.0f) {
        // With a delay of 1, local time 0.5 gives -0.5. An unstarted child is left alone; one the
        // head is moving back over is held at its start value.
        if (!c.startupDone) return true; // still inside its delay, never reached
        t = 0.0f;
    }
    c.delayDone = true;
    if (!c.startupDone && !Startup(c)) return Alive(index, generation);
    if (!c.playedOnce) {
        // Set even on a move without callbacks, so a child first reached that way does not fire
        // onStart later.
        c.playedOnce = true;
        if (callbacks && (!Fire(c, &TweenRecord::onStart) || !Fire(c, &TweenRecord::onPlay)))
            return Alive(index, generation);
    }
    GotoPos(c, 0, t, callbacks, false, false);
    return Alive(index, generation);
}

void TweenManager::RewindChildren(TweenRecord& seq) {
    uint32_t index = seq.index, generation = seq.generation;
    // Last to first, so values are undone in reverse: if one child went from 0 to 5 and the next
    // from 5 to 9, the value returns to 5 and then to 0.
    for (size_t i = seq.items.size(); i-- > 0;) {
        uint32_t child = seq.items[i].child;
        if (child == kNoIndex) continue;
        TweenRecord& c = At(child);
        // A child that never started has changed nothing, so there is nothing to undo.
        if (c.state != RecordState::Alive || !c.startupDone || c.targetLost) continue;
        if (c.linked && !ObjectRegistry::Resolve(c.link)) {
            c.targetLost = true;
            continue;
        }
        GotoPos(c, 0, 0.0f, false, true, false);
        if (!Alive(index, generation)) return;
    }
    seq.head = -1.0f;
}

void TweenManager::Advance(TweenRecord& r, float dt) {
    if (!r.playing || r.isComplete) return;
    uint32_t index = r.index, generation = r.generation;
    if (!r.delayDone) {
        r.elapsedDelay += dt;
        if (r.elapsedDelay < r.delay) return;
        // Time beyond the delay is played in the same frame: a delay of 1 with 0.9 elapsed and a
        // step of 0.3 leaves 0.2.
        dt = r.elapsedDelay - r.delay;
        r.elapsedDelay = r.delay;
        r.delayDone = true;
    }
    if (!r.startupDone && !Startup(r)) return;
    if (!r.playedOnce) {
        r.playedOnce = true;
        if (!Fire(r, &TweenRecord::onStart)) return;
    }
    if (r.onPlayPending) {
        // Cleared before the call, so a Restart made by the callback keeps its own pending onPlay.
        r.onPlayPending = false;
        if (!Fire(r, &TweenRecord::onPlay)) return;
    }
    if (!r.playing || r.isComplete) return; // the callbacks paused or completed it
    // Counting from the current loop keeps the time small, and so precise, however long the tween
    // has looped. In loop 3 of 1 second loops, position 0.9 plus 0.3 lands in loop 4 at 0.2.
    GotoPos(r, r.completedLoops, r.position + dt, true, false, false);
    if (Alive(index, generation)) AfterGoto(r);
}

} // namespace engine::detail
