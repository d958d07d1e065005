#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine::detail {

namespace {

/// Loop crossings played one by one in a single update; beyond that the middle ones are skipped
/// (a tiny loop under a long frame would otherwise spin).
constexpr int kMaxLoopCrossings = 2;

uint32_t NextGeneration(uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
}

/// Shortest signed turn in degrees, in (-180, 180].
float Wrap180(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

Vec3 Xyz(const Vec4& v) {
    return {v.x, v.y, v.z};
}
Vec4 Pack3(const Vec3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
Quat ToQuat(const Vec4& v) {
    return TweenValue<Quat>::Unpack(v);
}
Vec4 FromQuat(const Quat& q) {
    return TweenValue<Quat>::Pack(q);
}

Vec4 Snap(Vec4 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

/// Length of a change, for speed-based durations (degrees for rotations).
float Distance(const TweenRecord& r) {
    switch (r.mode) {
    case TweenMode::Rotate:
        return glm::length(Xyz(r.change));
    case TweenMode::Value:
        switch (r.kind) {
        case ValueKind::Float:
        case ValueKind::Int:
            return std::fabs(r.change.x);
        case ValueKind::Vec2:
            return glm::length(Vec2(r.change.x, r.change.y));
        case ValueKind::Vec3:
            return glm::length(Xyz(r.change));
        case ValueKind::Vec4:
            return glm::length(r.change);
        case ValueKind::Quat:
            return Quaternion::Angle(ToQuat(r.start), ToQuat(r.end));
        }
        return 0.0f;
    default:
        return glm::length(Xyz(r.change));
    }
}

/// Way point k of a punch: alternating sides, shrinking linearly to nothing at k = n.
Vec3 PunchPoint(const TweenRecord& r, int k, int n) {
    if (k < 0 || k >= n) return Vec3(0.0f);
    float decay = static_cast<float>(n - k) / static_cast<float>(n);
    float side = (k % 2 == 0) ? 1.0f : -r.elasticity;
    return Xyz(r.aux) * (decay * side);
}

/// Way points of a punch or shake over its duration: `vibrato` per second, at least 2.
int PathPoints(const TweenRecord& r) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
}

} // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

// ---- pool ----

TweenRecord* TweenManager::Resolve(const TweenHandle& h) {
    if (h.generation() == 0 || h.index() >= count_) return nullptr;
    TweenRecord& r = At(h.index());
    return (r.state == RecordState::Alive && r.generation == h.generation()) ? &r : nullptr;
}

void TweenManager::Grow() {
    auto chunk = std::make_unique<TweenRecord[]>(kChunkSize);
    uint32_t base = count_;
    for (uint32_t i = 0; i < kChunkSize; ++i)
        chunk[i].index = base + i;
    chunks_.push_back(std::move(chunk));
    count_ += kChunkSize;
    // Every list can hold every record, so a steady state never reallocates them.
    free_.reserve(count_);
    roots_.reserve(count_);
    pending_.reserve(count_);
    dead_.reserve(count_);
    for (uint32_t i = kChunkSize; i-- > 0;)
        free_.push_back(base + i);
}

void TweenManager::Reserve(int count) {
    while (count_ < static_cast<uint32_t>(std::max(count, 0)))
        Grow();
}

TweenRecord& TweenManager::Create(bool sequence) {
    if (!registered_) {
        Application::AddSystem(this);
        registered_ = true;
    }
    if (callDepth_ == 0 && !ticking_) {
        FlushDead();
        // Tweens made and killed between updates leave stale entries; drop them before the list
        // would have to grow.
        if (roots_.size() == roots_.capacity()) CompactRoots();
    }
    if (free_.empty()) Grow();
    uint32_t index = free_.back();
    free_.pop_back();
    TweenRecord& r = At(index);
    r.state = RecordState::Alive;
    r.mode = sequence ? TweenMode::Sequence : TweenMode::Value;
    r.ease = sequence ? Ease::Linear : defaultEase;
    r.easeParam = Easing::DefaultParameter(r.ease);
    r.autoKill = defaultAutoKill;
    (ticking_ ? pending_ : roots_).push_back(HandleOf(r));
    return r;
}

TweenRecord& TweenManager::CreateTweener(TweenMode mode, ValueKind kind, const TweenAccessor* accessor,
                                         const Vec4& end, float duration) {
    TweenRecord& r = Create(false);
    r.mode = mode;
    r.kind = kind;
    r.accessor = accessor;
    r.end = end;
    if (!(duration >= 0.0f)) {
        Log::Warning("tween: duration {} is not a positive number; using 0", duration);
        duration = 0.0f;
    }
    r.duration = duration;
    return r;
}

void TweenManager::Free(TweenRecord& r) {
    if (r.accessor && r.accessor->destroy) r.accessor->destroy(r.data);
    // Keep the vectors' capacity for the next tween in this slot.
    std::vector<SequenceItem> items = std::move(r.items);
    std::vector<Vec3> path = std::move(r.path);
    items.clear();
    path.clear();
    uint32_t index = r.index, generation = r.generation;
    r = TweenRecord();
    r.index = index;
    r.generation = generation;
    r.items = std::move(items);
    r.path = std::move(path);
    free_.push_back(index);
}

void TweenManager::FlushDead() {
    for (uint32_t index : dead_)
        Free(At(index));
    dead_.clear();
}

void TweenManager::MarkDead(TweenRecord& r) {
    if (r.state != RecordState::Alive) return;
    r.state = RecordState::Dead;
    r.generation = NextGeneration(r.generation);
    if (r.IsRoot()) rootsDirty_ = true;
    for (const SequenceItem& item : r.items)
        if (item.child != kNoIndex) MarkDead(At(item.child));
    // A callback of this tween may be running: free it once none runs.
    if (callDepth_ == 0 && !ticking_)
        Free(r);
    else
        dead_.push_back(r.index);
}

void TweenManager::KillNow(TweenRecord& r) {
    if (!Fire(r, &TweenRecord::onKill)) return;
    MarkDead(r);
}

TweenRecord& TweenManager::RootOf(TweenRecord& r) {
    TweenRecord* p = &r;
    while (!p->IsRoot())
        p = &At(p->parent);
    return *p;
}

bool TweenManager::Matches(const TweenRecord& r, const TweenKey& key) const {
    switch (key.kind()) {
    case TweenKey::Kind::None:
        return false;
    case TweenKey::Kind::Pointer:
        return reinterpret_cast<uintptr_t>(r.target) == key.value() || r.id == key;
    default:
        return r.id == key;
    }
}

int TweenManager::CountRoots(bool playingOnly) {
    int n = 0;
    ForEachRoot({}, true, [&](TweenRecord& r) { n += !playingOnly || IsPlaying(r); });
    return n;
}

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
    return !threw && Alive(index, generation);
}

bool TweenManager::Fire(TweenRecord& r, TweenCallback TweenRecord::*callback) {
    if (!(r.*callback)) return true;
    uint32_t generation = r.generation;
    // Moved out while it runs: it may replace itself or kill its tween.
    TweenCallback cb = std::move(r.*callback);
    bool alive = Guarded(r, [&] { cb(); });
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
    return Guarded(r, [&] { r.accessor->set(r.data, r.snapping ? Snap(value) : value); });
}

// ---- playback ----

float TweenManager::EaseOf(const TweenRecord& r, float t) const {
    if (r.easeFunction) return r.easeFunction(t);
    if (r.easeCurve) {
        float length = r.easeCurve->duration();
        return r.easeCurve->Evaluate(length > 0.0f ? t * length : t);
    }
    return Easing::Evaluate(r.ease, t, r.easeParam, r.easePeriod);
}

bool TweenManager::Startup(TweenRecord& r) {
    if (r.startupDone) return true;
    r.startupDone = true;
    if (r.mode == TweenMode::Sequence || !r.accessor) return true;

    Vec4 current;
    if (!r.startSet && !Read(r, current)) return false;
    switch (r.mode) {
    case TweenMode::Value:
        if (!r.startSet) {
            r.start = current;
            if (r.relative) {
                if (r.kind == ValueKind::Quat)
                    r.end = FromQuat(ToQuat(r.start) * ToQuat(r.end));
                else
                    r.end = r.start + r.end;
            }
        }
        r.change = r.end - r.start;
        break;
    case TweenMode::Rotate: {
        if (r.startSet) {
            r.start = FromQuat(Quaternion::Euler(Xyz(r.aux)));
        } else {
            r.start = current;
            r.aux = Pack3(Quaternion::EulerAngles(ToQuat(current)));
            bool adds = r.rotateMode == RotateMode::WorldAxisAdd || r.rotateMode == RotateMode::LocalAxisAdd;
            if (r.relative && !adds) r.end = r.aux + r.end;
        }
        if (r.rotateMode == RotateMode::Fast || r.rotateMode == RotateMode::FastBeyond360) {
            r.change = r.end - r.aux;
            if (r.rotateMode == RotateMode::Fast)
                r.change = {Wrap180(r.change.x), Wrap180(r.change.y), Wrap180(r.change.z), 0.0f};
        } else {
            r.change = r.end;
        }
        break;
    }
    case TweenMode::Blend:
        r.change = r.end;
        r.blendLast = Vec4(0.0f);
        break;
    case TweenMode::Jump:
        if (!r.startSet) {
            r.start = current;
            if (r.relative) r.end = r.start + r.end;
        }
        r.change = r.end - r.start;
        break;
    case TweenMode::Punch:
    case TweenMode::Shake:
        r.start = current;
        break;
    case TweenMode::Sequence:
        break;
    }
    if (r.speedBased) {
        float speed = r.duration;
        if (speed <= 0.0f) Log::Warning("tween: speed {} is not positive; the tween ends at once", speed);
        r.duration = speed > 0.0f ? Distance(r) / speed : 0.0f;
    }
    if (r.mode == TweenMode::Shake) BuildShakePath(r);
    return true;
}

void TweenManager::BuildShakePath(TweenRecord& r) {
    int n = PathPoints(r);
    r.path.resize(static_cast<size_t>(n));
    Vec3 dir = Random::onUnitSphere();
    Vec3 strength = Xyz(r.aux);
    for (int k = 0; k < n; ++k) {
        if (k > 0) {
            // Roughly opposite the last way point, turned by up to `randomness` degrees.
            Quat turn =
                Quaternion::AngleAxis(Random::Range(-r.randomness, r.randomness), Random::onUnitSphere());
            dir = Mathf::Normalized(turn * -dir);
        }
        float decay = r.fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
        r.path[static_cast<size_t>(k)] = dir * strength * decay;
    }
}

Vec3 TweenManager::PathOffset(const TweenRecord& r, float e) const {
    int n = r.mode == TweenMode::Shake ? static_cast<int>(r.path.size()) : PathPoints(r);
    auto point = [&](int k) -> Vec3 {
        if (r.mode == TweenMode::Punch) return PunchPoint(r, k, n);
        return (k >= 0 && k < n) ? r.path[static_cast<size_t>(k)] : Vec3(0.0f);
    };
    // n way points between a rest at each end: n + 1 equal segments.
    int segments = n + 1;
    float u = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(segments);
    int seg = std::min(static_cast<int>(u), segments - 1);
    float f = u - static_cast<float>(seg);
    return glm::mix(point(seg - 1), point(seg), f);
}

bool TweenManager::ApplyTweener(TweenRecord& r) {
    if (!r.accessor) return true;
    int loop = r.isComplete ? std::max(0, r.completedLoops - 1) : r.completedLoops;
    float pos = r.isComplete ? r.duration : r.position;
    float t = r.duration > 0.0f ? pos / r.duration : (r.isComplete ? 1.0f : 0.0f);
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    if (r.loopType == LoopType::Incremental && loop != r.incrementLoops) {
        // Each loop starts where the last ended: shift by whole changes.
        float k = static_cast<float>(loop - r.incrementLoops);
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
            float u = std::clamp(e, 0.0f, 1.0f) * jumps;
            float f = u - std::floor(u);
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

bool TweenManager::GotoPos(TweenRecord& r, int baseLoops, float seconds, bool callbacks, bool rewind,
                           bool forceComplete) {
    uint32_t index = r.index, generation = r.generation;
    if (!r.startupDone && !Startup(r)) return false;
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
        complete = !rewind;
        loops = complete ? (finite ? r.loops : 1) : 0;
        pos = 0.0f;
    } else {
        if (seconds >= 0.0f && seconds < d) {
            // Within the loop it is in: the common case of every frame.
            loops = baseLoops;
            pos = seconds;
        } else {
            seconds = std::max(seconds, 0.0f);
            int extra = static_cast<int>(std::floor(seconds / d));
            loops = baseLoops + extra;
            pos = std::clamp(seconds - static_cast<float>(extra) * d, 0.0f, d);
        }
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
    if (completing) r.completing = true;

    bool alive = r.mode == TweenMode::Sequence ? ApplySequence(r, prevLoops, callbacks) : ApplyTweener(r);
    auto tookOver = [&] { return !Alive(index, generation) || r.gotoSerial != serial; };
    if (!alive || tookOver()) return false;
    if (callbacks) {
        if (!Fire(r, &TweenRecord::onUpdate) || tookOver()) return false;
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

void TweenManager::AfterGoto(TweenRecord& r) {
    if (r.state == RecordState::Alive && r.IsRoot() && r.isComplete && (r.autoKill || r.killAfterComplete))
        KillNow(r);
}

bool TweenManager::ApplySequence(TweenRecord& r, int prevLoops, bool callbacks) {
    const float d = r.duration;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    auto timeline = [&](int loop, float pos) {
        float t = d > 0.0f ? pos / d : 1.0f;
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
        if (remaining > kMaxLoopCrossings) current += (remaining - 1) & ~1; // keeps the yoyo direction
        if (!yoyo) RewindChildren(r);
        if (!Alive(index, generation)) return false;
    }
    return MoveHead(r, timeline(target, targetPos), callbacks);
}

bool TweenManager::MoveHead(TweenRecord& seq, float to, bool callbacks) {
    uint32_t index = seq.index, generation = seq.generation;
    const float from = seq.head;
    // Items are read by index on every step: callbacks may grow the list.
    if (to >= from) {
        for (size_t i = 0; i < seq.items.size(); ++i) {
            const SequenceItem& item = seq.items[i];
            float s = item.start, e = item.start + item.length;
            if (item.child == kNoIndex) {
                if (callbacks && from < s && s <= to && !FireItem(seq, i)) return false;
            } else if (to >= s && from < e) {
                if (!GotoChild(seq, item.child, std::min(to - s, item.length), callbacks)) return false;
            }
        }
    } else {
        for (size_t i = seq.items.size(); i-- > 0;) {
            const SequenceItem& item = seq.items[i];
            float s = item.start, e = item.start + item.length;
            if (item.child == kNoIndex) {
                if (callbacks && to < s && s < from && !FireItem(seq, i)) return false;
            } else if (from > s && to < e) {
                if (!GotoChild(seq, item.child, std::max(to - s, 0.0f), callbacks)) return false;
            }
        }
    }
    if (!Alive(index, generation)) return false;
    seq.head = to;
    return true;
}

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
        if (!c.startupDone) return true; // still inside its delay, never reached
        t = 0.0f;
    }
    c.delayDone = true;
    if (!c.startupDone && !Startup(c)) return Alive(index, generation);
    if (!c.playedOnce) {
        c.playedOnce = true;
        if (callbacks && (!Fire(c, &TweenRecord::onStart) || !Fire(c, &TweenRecord::onPlay)))
            return Alive(index, generation);
    }
    GotoPos(c, 0, t, callbacks, false, false);
    return Alive(index, generation);
}

void TweenManager::RewindChildren(TweenRecord& seq) {
    uint32_t index = seq.index, generation = seq.generation;
    for (size_t i = seq.items.size(); i-- > 0;) {
        uint32_t child = seq.items[i].child;
        if (child == kNoIndex) continue;
        TweenRecord& c = At(child);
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
        r.onPlayPending = false;
        if (!Fire(r, &TweenRecord::onPlay)) return;
    }
    if (!r.playing || r.isComplete) return; // the callbacks paused or completed it
    GotoPos(r, r.completedLoops, r.position + dt, true, false, false);
    if (Alive(index, generation)) AfterGoto(r);
}

// ---- controls ----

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
    Vec4 end = r.relative ? add(current, r.end) : r.end;
    Vec4 from = value ? (relative ? add(current, *value) : *value) : end;
    (rotate ? r.aux : r.start) = from;
    r.end = value ? end : current;
    r.startSet = true;
    r.isFrom = true;
    r.relative = false;
    Write(r, rotate ? FromQuat(Quaternion::Euler(Xyz(from))) : from);
}

// ---- sequence building ----

bool TweenManager::CanEdit(const TweenRecord& seq) {
    if (seq.playedOnce || !seq.IsRoot()) {
        Log::Warning("tween: a sequence cannot change once it has started or joined another sequence");
        return false;
    }
    return true;
}

void TweenManager::Add(TweenRecord& seq, Place place, float at, const TweenHandle& handle) {
    if (!CanEdit(seq)) return;
    TweenRecord* child = Resolve(handle);
    if (!child) {
        Log::Warning("tween: adding a tween that is not active to a sequence; ignored");
        return;
    }
    for (TweenRecord* p = &seq;; p = &At(p->parent)) {
        if (p == child) {
            Log::Error("tween: a sequence cannot contain itself");
            return;
        }
        if (p->IsRoot()) break;
    }
    if (!child->IsRoot()) {
        Log::Error("tween: the tween is already inside a sequence");
        return;
    }
    if (child->playedOnce || child->startupDone) {
        Log::Error("tween: the tween has already started and cannot join a sequence");
        return;
    }
    if (child->loops < 0) {
        Log::Warning("tween: a tween inside a sequence cannot loop forever; it plays once");
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Warning("tween: a speed-based tween inside a sequence reads its speed as a duration");
        child->speedBased = false;
    }
    child->parent = seq.index;
    rootsDirty_ = true;
    float length = child->delay + child->duration * static_cast<float>(child->loops);

    if (place == Place::Append) at = seq.duration;
    if (place == Place::Join) at = seq.lastStart;
    if (place == Place::Prepend) {
        for (SequenceItem& item : seq.items)
            item.start += length;
        seq.duration += length;
        at = 0.0f;
    }
    at = std::max(at, 0.0f);
    SequenceItem item;
    item.start = at;
    item.length = length;
    item.child = child->index;
    auto pos = place == Place::Prepend
                   ? seq.items.begin()
                   : std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                      [](float t, const SequenceItem& i) { return t < i.start; });
    seq.items.insert(pos, std::move(item));
    seq.lastStart = at;
    seq.duration = std::max(seq.duration, at + length);
}

void TweenManager::AddCallback(TweenRecord& seq, bool append, float at, TweenCallback callback) {
    if (!CanEdit(seq) || !callback) return;
    if (append) at = seq.duration;
    at = std::max(at, 0.0f);
    SequenceItem item;
    item.start = at;
    item.callback = std::move(callback);
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                [](float t, const SequenceItem& i) { return t < i.start; });
    seq.items.insert(pos, std::move(item));
    seq.lastStart = at;
    seq.duration = std::max(seq.duration, at);
}

void TweenManager::AddInterval(TweenRecord& seq, bool prepend, float seconds) {
    if (!CanEdit(seq)) return;
    if (!(seconds >= 0.0f)) {
        Log::Warning("tween: interval {} is not a positive number; ignored", seconds);
        return;
    }
    if (prepend) {
        for (SequenceItem& item : seq.items)
            item.start += seconds;
        seq.lastStart = 0.0f;
    } else {
        seq.lastStart = seq.duration;
    }
    seq.duration += seconds;
}

// ---- frame ----

void TweenManager::CompactRoots() {
    if (!rootsDirty_) return;
    std::erase_if(roots_, [this](const TweenHandle& h) {
        const TweenRecord& r = At(h.index());
        return r.state != RecordState::Alive || r.generation != h.generation() || !r.IsRoot();
    });
    rootsDirty_ = false;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (ticking_) {
        Log::Error("Tweens::Update: called from inside a tween callback; ignored");
        return;
    }
    ticking_ = true;
    scaledDelta *= globalTimeScale;
    unscaledDelta *= globalTimeScale;
    for (size_t i = 0, n = roots_.size(); i < n; ++i) {
        TweenHandle h = roots_[i];
        TweenRecord& r = At(h.index());
        if (r.state != RecordState::Alive || r.generation != h.generation() || !r.IsRoot()) {
            rootsDirty_ = true;
            continue;
        }
        if (r.linked && !ObjectRegistry::Resolve(r.link)) {
            MarkDead(r); // its object is gone: stop without callbacks
            continue;
        }
        Advance(r, (r.ignoreTimeScale ? unscaledDelta : scaledDelta) * r.timeScale);
    }
    ticking_ = false;
    CompactRoots();
    roots_.insert(roots_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    FlushDead();
}

void TweenManager::Reset() {
    ForEachRoot({}, true, [this](TweenRecord& r) { MarkDead(r); });
    if (callDepth_ == 0 && !ticking_) {
        FlushDead();
        roots_.clear();
        pending_.clear();
        rootsDirty_ = false;
    }
    defaultEase = Ease::OutQuad;
    defaultAutoKill = true;
    globalTimeScale = 1.0f;
}

void TweenManager::OnAfterRoutines() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::OnSceneLoaded() {
    // Tweens on objects of the unloaded scene stop now rather than at the next update.
    ForEachRoot({}, true, [this](TweenRecord& r) {
        if (r.linked && !ObjectRegistry::Resolve(r.link)) MarkDead(r);
    });
}

void TweenManager::OnShutdown() {
    Reset();
    registered_ = false;
}

} // namespace engine::detail
