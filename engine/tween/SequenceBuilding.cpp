/*
 * Lays tweens, callbacks and intervals on a sequence's timeline by editing its item list, kept
 * sorted by start time. `duration` is the end of the timeline, where appends go, and `lastStart`
 * is where the next Join goes, so every successful edit sets both. Intervals leave no item, just
 * moved numbers. Edits are refused once the sequence has played or joined another, since the
 * parent stored its length on joining.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"

#include <algorithm>

// TweenManager: building sequences, before their first update.

namespace engine::detail {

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
    // Must run before the parent link is set: a sequence that was its own parent would make this
    // walk endless.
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
    // Done before the length is worked out: -1 loops of 2 seconds would give -2.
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
    // Delay 0.5, duration 2 and 3 loops take 6.5 seconds.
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
    // upper_bound keeps items with equal start times in the order they were added; a prepended
    // tween goes before them all.
    auto pos = place == Place::Prepend
                   ? seq.items.begin()
                   : std::upper_bound(seq.items.begin(), seq.items.end(), at,
                                      [](float t, const SequenceItem& i) { return t < i.start; });
    seq.items.insert(pos, std::move(item));
    seq.lastStart = at;
    seq.duration = std::max(seq.duration, at + length);
}

// An empty callback is dropped without a log. One placed at 5 on a 3-second timeline stretches it
// to 5.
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
    // Written as a negation so that NaN is refused as well; zero passes.
    if (!(seconds >= 0.0f)) {
        Log::Warning("tween: interval {} is not a positive number; ignored", seconds);
        return;
    }
    seconds = CheckedSeconds(seconds, "interval");
    if (prepend) {
        for (SequenceItem& item : seq.items)
            item.start += seconds;
        seq.lastStart = 0.0f;
    } else {
        seq.lastStart = seq.duration;
    }
    seq.duration += seconds;
}

} // namespace engine::detail
