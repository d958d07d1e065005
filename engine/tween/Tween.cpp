/*
 * Applies tweener settings to the record behind a handle, quietly doing nothing when the tween is
 * gone. SetRelative and SetSpeedBased also refuse a tween that has started, while the From
 * overloads pack their value and leave the work to the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"

namespace engine {

using detail::Manager;
using detail::TweenRecord;

namespace {
/// Settings that shape the start value must come before the tween starts.
TweenRecord* BeforeStart(const TweenHandle& h, const char* what) {
    // Null means either a dead handle, passed over in silence, or a started tween, which gets the
    // warning.
    TweenRecord* r = Manager().Resolve(h);
    if (r && r->startupDone) {
        Log::Warning("tween: {} after the tween started is ignored", what);
        return nullptr;
    }
    return r;
}
} // namespace

Tween Tween::SetRelative(bool relative) {
    if (TweenRecord* r = BeforeStart(*this, "SetRelative")) r->relative = relative;
    return *this;
}

Tween Tween::SetSpeedBased(bool speedBased) {
    TweenRecord* r = BeforeStart(*this, "SetSpeedBased");
    if (r && Manager().CheckRootSetting(*r, "SetSpeedBased")) r->speedBased = speedBased;
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    // No start check: rounding concerns values as they are written, so it can be switched during
    // play.
    if (TweenRecord* r = Manager().Resolve(*this)) r->snapping = snapping;
    return *this;
}

Tween Tween::From() {
    // A null value means that no start was given; the record's own kind goes along, so the kinds
    // agree.
    if (TweenRecord* r = Manager().Resolve(*this)) Manager().From(*r, nullptr, r->kind, false);
    return *this;
}

namespace {
template <typename V> void FromValue(const TweenHandle& h, const V& value, bool relative) {
    if (TweenRecord* r = Manager().Resolve(h)) {
        Vec4 packed = TweenValue<V>::Pack(value);
        // The kind travels with the value because a Vec4 no longer shows which type was packed.
        Manager().From(*r, &packed, TweenValue<V>::kind, relative);
    }
}
} // namespace

Tween Tween::From(float value, bool relative) {
    FromValue(*this, value, relative);
    return *this;
}
Tween Tween::From(const Vec2& value, bool relative) {
    FromValue(*this, value, relative);
    return *this;
}
Tween Tween::From(const Vec3& value, bool relative) {
    FromValue(*this, value, relative);
    return *this;
}
Tween Tween::From(const Vec4& value, bool relative) {
    FromValue(*this, value, relative);
    return *this;
}
Tween Tween::From(const Quat& value, bool relative) {
    FromValue(*this, value, relative);
    return *this;
}

} // namespace engine
