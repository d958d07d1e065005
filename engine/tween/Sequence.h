#pragma once
#include "engine/tween/TweenControls.h"

namespace engine {

/// Handle to a sequence: tweens, intervals and callbacks laid on one timeline and driven by it.
/// Made by Tweens::Sequence(); it plays at once, so build it in one go. A tween added to it must
/// not have started yet and leaves the tween list: the sequence owns, drives and kills it.
/// The sequence's own ease (linear by default) and loops apply to the whole timeline.
class Sequence : public TweenControls<Sequence> {
public:
    using TweenControls<Sequence>::TweenControls;

    /// At the end of the timeline.
    Sequence Append(const TweenHandle& tween);
    /// At the start, pushing everything else later.
    Sequence Prepend(const TweenHandle& tween);
    /// At the start of the item added last.
    Sequence Join(const TweenHandle& tween);
    /// At `seconds` from the start; the timeline grows when needed.
    Sequence Insert(float seconds, const TweenHandle& tween);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(TweenCallback callback);
    Sequence InsertCallback(float seconds, TweenCallback callback);
};

} // namespace engine
