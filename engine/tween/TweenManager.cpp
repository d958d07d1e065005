/*
 * Owns the tween records, hands them out by index and generation, and advances the root tweens
 * once a frame. Create takes a record from the free list and puts its handle on the root list, or
 * on a pending list while a frame pass runs. Killing a record changes its generation at once,
 * which cuts off old handles, but its storage is released only when no callback or pass can still
 * be using it. The call depth and the ticking flag decide between releasing now and queueing on
 * the dead list.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

// TweenManager: the record pool, the root list and the frame pass.

namespace engine::detail {

namespace {
// Skips 0 on wrap-around, since generation 0 marks a handle that refers to nothing: 4294967295 is
// followed by 1.
uint32_t NextGeneration(uint32_t g) {
    return g + 1 == 0 ? 1 : g + 1;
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
    // Both tests matter: the state rejects free and dead slots, the generation rejects handles
    // from an earlier use of the same slot.
    return (r.state == RecordState::Alive && r.generation == h.generation()) ? &r : nullptr;
}

void TweenManager::Grow() {
    // Records sit in separately allocated chunks, so adding one does not move existing records,
    // and references held across a callback that creates tweens stay valid.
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
    // Pushed from high to low because Create pops from the back, so the chunk's lowest index is
    // handed out first.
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
    // Only outside callbacks and the frame pass may dead records be recycled; inside, the record
    // whose callback is running could be reused under it.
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
    // Free has already reset the slot to defaults, so only fields that differ are set. The
    // generation is left as MarkDead advanced it.
    r.state = RecordState::Alive;
    r.mode = sequence ? TweenMode::Sequence : TweenMode::Value;
    // Sequences ignore the default ease, so that their children are not eased a second time
    // unasked.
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
    r.duration = CheckedSeconds(duration, "duration");
    return r;
}

float TweenManager::CheckedSeconds(float seconds, const char* what) {
    // NaN fails both comparisons and falls through to the last branch, becoming 0.
    if (seconds >= 0.0f && seconds <= kMaxSeconds) return seconds;
    if (seconds > kMaxSeconds) {
        Log::Warning("tween: {} {} is beyond {} s; using {} s", what, seconds, kMaxSeconds, kMaxSeconds);
        return kMaxSeconds;
    }
    Log::Warning("tween: {} {} is not a positive number; using 0", what, seconds);
    return 0.0f;
}

void TweenManager::Free(TweenRecord& r) {
    // Must run before the reset below, which clears the accessor. A null destroy means the data
    // needs no destructor.
    if (r.accessor && r.accessor->destroy) r.accessor->destroy(r.data);
    // Keep the vectors' capacity for the next tween in this slot.
    std::vector<SequenceItem> items = std::move(r.items);
    std::vector<Vec3> path = std::move(r.path);
    items.clear();
    path.clear();
    uint32_t index = r.index, generation = r.generation;
    // Resets everything else, callbacks included. Index and generation are put back because the
    // slot keeps its place in the pool and old handles must go on failing to match.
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
    // Makes repeated kills harmless: a second call would otherwise queue the slot twice and hand
    // it to two tweens.
    if (r.state != RecordState::Alive) return;
    r.state = RecordState::Dead;
    r.generation = NextGeneration(r.generation);
    if (r.IsRoot()) rootsDirty_ = true;
    // Children go first, because Free empties the item list they are found through.
    for (const SequenceItem& item : r.items)
        if (item.child != kNoIndex) MarkDead(At(item.child));
    // A callback of this tween may be running: free it once none runs.
    if (callDepth_ == 0 && !ticking_)
        Free(r);
    else
        dead_.push_back(r.index);
}

void TweenManager::KillNow(TweenRecord& r) {
    // onKill fires before the generation changes, so the tween's own handle still resolves inside
    // the callback.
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
        // A pointer key finds a tween by target or by id; string and number keys compare with the
        // id only.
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

// ---- frame ----

void TweenManager::CompactRoots() {
    if (!rootsDirty_) return;
    // Drops dead entries, entries whose slot has been reused, and tweens since nested in a
    // sequence, which now advance through their parent. The order of the rest is kept.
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
    // The handle is copied and the list indexed rather than iterated, because a callback that
    // grows the pool can reallocate the list. New tweens go to pending_, so the count stays fixed.
    for (size_t i = 0, n = roots_.size(); i < n; ++i) {
        TweenHandle h = roots_[i];
        TweenRecord& r = At(h.index());
        if (r.state != RecordState::Alive || r.generation != h.generation() || !r.IsRoot()) {
            rootsDirty_ = true;
            continue;
        }
        // Checked before Advance, so that the tween does not write to a target that has been
        // destroyed.
        if (r.linked && !ObjectRegistry::Resolve(r.link)) {
            MarkDead(r); // its object is gone: stop without callbacks
            continue;
        }
        // The scales multiply: a 0.02 s frame at global scale 2 and tween scale 0.5 advances the
        // tween by 0.02 s.
        Advance(r, (r.ignoreTimeScale ? unscaledDelta : scaledDelta) * r.timeScale);
    }
    ticking_ = false;
    CompactRoots();
    // Tweens created during the pass join only now, so they take their first step in the next
    // update.
    roots_.insert(roots_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    FlushDead();
}

void TweenManager::Reset() {
    ForEachRoot({}, true, [this](TweenRecord& r) { MarkDead(r); });
    // When called from a callback or during the pass, the lists stay as they are; the stale
    // entries no longer match and are cleared later by Update or Create.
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
    // Lets the next Create register the manager with the application again.
    registered_ = false;
}

} // namespace engine::detail
