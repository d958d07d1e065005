#pragma once
// Internal to engine/tween: the pool of tween records and the frame update. Game code uses
// Tweens, Tween and Sequence. Sources: TweenManager.cpp (pool, frame pass), TweenPlayback.cpp
// (callbacks, moving to a time), TweenStartup.cpp, TweenManagerControls.cpp, SequenceBuilding.cpp.
#include "engine/core/Application.h"
#include "engine/tween/TweenControls.h"
#include "engine/tween/TweenRecord.h"

#include <memory>
#include <vector>

namespace engine::detail {

class TweenManager final : public EngineSystem {
public:
    static TweenManager& Instance();

    /// Longest duration, delay or interval (about eleven days): longer, infinite or not-a-number
    /// times are logged and clamped, so loop counts and way points always fit an int.
    static constexpr float kMaxSeconds = 1e6f;
    /// `seconds` when it is a time from 0 to kMaxSeconds; else logged (`what` names it) and clamped, 0 for
    /// negative or not a number.
    static float CheckedSeconds(float seconds, const char* what);

    /// The record behind a handle, or null when the tween is gone.
    TweenRecord* Resolve(const TweenHandle& handle);
    TweenRecord& At(uint32_t index) { return chunks_[index >> kChunkBits][index & kChunkMask]; }
    TweenHandle HandleOf(const TweenRecord& r) const { return {r.index, r.generation}; }

    /// A new root record, playing, with the default settings. Joins the frame loop on first use.
    TweenRecord& Create(bool sequence);
    /// A new tweener with its accessor; `data` must be filled with the accessor's data at once.
    TweenRecord& CreateTweener(TweenMode mode, ValueKind kind, const TweenAccessor* accessor, const Vec4& end,
                               float duration);

    // Controls of one root tween (nested ones log a warning and do nothing).
    void Kill(TweenRecord& r, bool complete);
    void Complete(TweenRecord& r, bool withCallbacks);
    void Pause(TweenRecord& r);
    void Play(TweenRecord& r);
    void Restart(TweenRecord& r, bool includeDelay);
    void Rewind(TweenRecord& r, bool includeDelay);
    void Goto(TweenRecord& r, float seconds, bool andPlay);
    /// `value` null: From() (from the given end value).
    void From(TweenRecord& r, const Vec4* value, ValueKind kind, bool relative);
    bool IsPlaying(const TweenRecord& r);

    // Sequence building.
    enum class Place { Append, Prepend, Join, Insert };
    void Add(TweenRecord& seq, Place place, float at, const TweenHandle& child);
    void AddCallback(TweenRecord& seq, bool append, float at, TweenCallback callback);
    void AddInterval(TweenRecord& seq, bool prepend, float seconds);
    /// False (with a warning) when `r` is nested and a timing setting was asked.
    bool CheckRootSetting(const TweenRecord& r, const char* what);

    /// Calls fn(record) for every live root tween matching the key (all when the key is empty and
    /// `all`). Returns how many matched.
    template <typename F> int ForEachRoot(const TweenKey& key, bool all, F&& fn);
    int CountRoots(bool playingOnly);
    int PoolSize() const { return static_cast<int>(count_); }
    void Reserve(int count);

    void Update(float scaledDelta, float unscaledDelta);
    void Reset();

    Ease defaultEase = Ease::OutQuad;
    bool defaultAutoKill = true;
    float globalTimeScale = 1.0f;

    void OnAfterRoutines() override;
    void OnSceneLoaded() override;
    void OnShutdown() override;

private:
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;

    bool Alive(uint32_t index, uint32_t generation) {
        const TweenRecord& r = At(index);
        return r.state == RecordState::Alive && r.generation == generation;
    }
    TweenRecord& RootOf(TweenRecord& r);
    void Grow();
    void Free(TweenRecord& r);
    void FlushDead();
    /// Drops root entries of tweens that died or joined a sequence (keeps creation order).
    void CompactRoots();
    /// Kills without callbacks (nested tweens with it).
    void MarkDead(TweenRecord& r);
    void KillNow(TweenRecord& r);
    bool Matches(const TweenRecord& r, const TweenKey& key) const;
    bool CanEdit(const TweenRecord& seq);

    template <typename F> bool Guarded(TweenRecord& r, F&& fn);
    bool Fire(TweenRecord& r, TweenCallback TweenRecord::*callback);
    bool FireItem(TweenRecord& seq, size_t item);
    bool Read(TweenRecord& r, Vec4& out);
    bool Write(TweenRecord& r, const Vec4& value);

    float EaseOf(const TweenRecord& r, float t) const;
    bool Startup(TweenRecord& r);
    void Advance(TweenRecord& r, float dt);
    /// Moves to `loops` whole loops plus `seconds` (which may span more loops). Returns false
    /// when the tween died or a nested goto took over.
    bool GotoPos(TweenRecord& r, int loops, float seconds, bool callbacks, bool rewind, bool forceComplete);
    void AfterGoto(TweenRecord& r);
    bool RewindInternal(TweenRecord& r, bool includeDelay, const char* what);
    bool ApplyTweener(TweenRecord& r);
    bool ApplySequence(TweenRecord& r, int prevLoops, bool callbacks);
    bool MoveHead(TweenRecord& seq, float to, bool callbacks);
    bool GotoChild(TweenRecord& seq, uint32_t child, float local, bool callbacks);
    void RewindChildren(TweenRecord& seq);
    void BuildShakePath(TweenRecord& r);
    Vec3 PathOffset(const TweenRecord& r, float e) const;

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    uint32_t count_ = 0;
    std::vector<uint32_t> free_;
    std::vector<TweenHandle> roots_;
    std::vector<TweenHandle> pending_; ///< made during the update pass; they join after it
    std::vector<uint32_t> dead_;       ///< killed while a callback ran; freed when none runs
    bool ticking_ = false;
    bool rootsDirty_ = false;
    bool registered_ = false;
    int callDepth_ = 0;
};

/// The one manager, for the handle and API sources.
inline TweenManager& Manager() { return TweenManager::Instance(); }

template <typename F> int TweenManager::ForEachRoot(const TweenKey& key, bool all, F&& fn) {
    int matched = 0;
    for (std::vector<TweenHandle>* list : {&roots_, &pending_}) {
        // By index: callbacks may add tweens to the list while it is walked.
        for (size_t i = 0, n = list->size(); i < n; ++i) {
            TweenHandle h = (*list)[i];
            if (!Alive(h.index(), h.generation())) continue;
            TweenRecord& r = At(h.index());
            if (!r.IsRoot() || (!all && !Matches(r, key))) continue;
            ++matched;
            fn(r);
        }
    }
    return matched;
}

} // namespace engine::detail
