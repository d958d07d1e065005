/*
 * Forwards each building call on a sequence handle to the tween manager, which holds the record
 * and does the timeline work. A handle is resolved anew on every call, and one that no longer
 * resolves makes the call do nothing. The handle is returned either way, so a chain of calls
 * carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

using detail::Manager;
using detail::TweenRecord;
using Place = detail::TweenManager::Place;

namespace {
// `at` counts only for Place::Insert; the manager works out the other three positions itself.
Sequence Add(const Sequence& seq, Place place, float at, const TweenHandle& tween) {
    if (TweenRecord* r = Manager().Resolve(seq)) Manager().Add(*r, place, at, tween);
    return seq;
}
} // namespace

Sequence Sequence::Append(const TweenHandle& tween) {
    return Add(*this, Place::Append, 0.0f, tween);
}
Sequence Sequence::Prepend(const TweenHandle& tween) {
    return Add(*this, Place::Prepend, 0.0f, tween);
}
Sequence Sequence::Join(const TweenHandle& tween) {
    return Add(*this, Place::Join, 0.0f, tween);
}
Sequence Sequence::Insert(float seconds, const TweenHandle& tween) {
    return Add(*this, Place::Insert, seconds, tween);
}

Sequence Sequence::AppendInterval(float seconds) {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().AddInterval(*r, false, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().AddInterval(*r, true, seconds);
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) {
    // True means append here, while in AddInterval it means prepend.
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().AddCallback(*r, true, 0.0f, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float seconds, TweenCallback callback) {
    if (TweenRecord* r = Manager().Resolve(*this))
        Manager().AddCallback(*r, false, seconds, std::move(callback));
    return *this;
}

} // namespace engine
