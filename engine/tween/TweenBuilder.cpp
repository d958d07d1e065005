/*
 * Creates the tween records behind the shortcuts. Each factory goes through Make, which rejects an
 * incomplete accessor, has the manager create the record and returns a slot with the handle and a
 * pointer to the record's data. The caller must then fill that data, which the accessor works on.
 * Settings particular to a mode are written to the record afterwards, and skipped when Make
 * failed.
 */
#include "engine/tween/TweenBuilder.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

using detail::TweenManager;
using detail::TweenMode;
using detail::TweenRecord;

// Slots point straight into the record's storage, so the size promised to callers must be the size
// the record has.
static_assert(TweenBuilder::kDataSize == detail::kAccessorDataSize);

namespace {
TweenBuilder::Slot Make(TweenMode mode, ValueKind kind, const TweenAccessor* accessor, const Vec4& end,
                        float duration, TweenRecord** out = nullptr) {
    // Refused before a record exists, so nothing needs undoing.
    if (!accessor || !accessor->get || !accessor->set) {
        Log::Error("tween: no accessor for the tween's value");
        return {};
    }
    TweenManager& m = TweenManager::Instance();
    TweenRecord& r = m.CreateTweener(mode, kind, accessor, end, duration);
    // Left alone on failure, so callers start from null and test it before use.
    if (out) *out = &r;
    TweenHandle h = m.HandleOf(r);
    return {Tween(h.index(), h.generation()), r.data};
}

int CheckVibrato(int vibrato) {
    if (vibrato >= 1) return vibrato;
    Log::Warning("tween: vibrato {} is below 1; using 1", vibrato);
    return 1;
}
} // namespace

bool TweenBuilder::Require(const void* target, const char* shortcut) {
    if (target) return true;
    Log::Error("{}: no target", shortcut);
    return false;
}

bool TweenBuilder::MakeName(std::string_view name, PropertyName& out, const char* shortcut) {
    // One byte is kept for the terminator: with a kNameSize of 8, 7 characters fit and 8 are
    // refused.
    if (name.empty() || name.size() >= kNameSize) {
        Log::Error("{}: property name \"{}\" must have 1 to {} characters", shortcut, name, kNameSize - 1);
        return false;
    }
    name.copy(out.text, name.size());
    // string_view::copy adds no terminator.
    out.text[name.size()] = '\0';
    return true;
}

TweenBuilder::Slot TweenBuilder::Value(const TweenAccessor* accessor, ValueKind kind, const Vec4& end,
                                       float duration) {
    return Make(TweenMode::Value, kind, accessor, end, duration);
}

TweenBuilder::Slot TweenBuilder::Rotate(const TweenAccessor* accessor, const Vec3& endEuler, float duration,
                                        RotateMode mode) {
    TweenRecord* r = nullptr;
    // The end holds Euler degrees although the kind is Quat.
    Slot s = Make(TweenMode::Rotate, ValueKind::Quat, accessor, Vec4(endEuler, 0.0f), duration, &r);
    if (r) r->rotateMode = mode;
    return s;
}

TweenBuilder::Slot TweenBuilder::Blend(const TweenAccessor* accessor, ValueKind kind, const Vec4& by,
                                       float duration, bool localAxes) {
    TweenRecord* r = nullptr;
    Slot s = Make(TweenMode::Blend, kind, accessor, by, duration, &r);
    if (r) r->localAxes = localAxes;
    return s;
}

TweenBuilder::Slot TweenBuilder::Jump(const TweenAccessor* accessor, const Vec3& end, float power, int jumps,
                                      float duration) {
    TweenRecord* r = nullptr;
    Slot s = Make(TweenMode::Jump, ValueKind::Vec3, accessor, Vec4(end, 0.0f), duration, &r);
    if (r) {
        if (jumps < 1) Log::Warning("tween: {} jumps; using 1", jumps);
        // aux carries the height in x and the hop count in y; 0 jumps become 1.
        r->aux = Vec4(power, static_cast<float>(std::max(jumps, 1)), 0.0f, 0.0f);
    }
    return s;
}

TweenBuilder::Slot TweenBuilder::Punch(const TweenAccessor* accessor, ValueKind kind, const Vec3& punch,
                                       float duration, int vibrato, float elasticity) {
    TweenRecord* r = nullptr;
    // A punch has no end value, so zero is passed and the push goes into aux.
    Slot s = Make(TweenMode::Punch, kind, accessor, Vec4(0.0f), duration, &r);
    if (r) {
        r->aux = Vec4(punch, 0.0f);
        r->vibrato = CheckVibrato(vibrato);
        // Clamped without a warning, unlike vibrato: 1.5 becomes 1.
        r->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return s;
}

TweenBuilder::Slot TweenBuilder::Shake(const TweenAccessor* accessor, ValueKind kind, const Vec3& strength,
                                       float duration, int vibrato, float randomness, bool fadeOut) {
    TweenRecord* r = nullptr;
    Slot s = Make(TweenMode::Shake, kind, accessor, Vec4(0.0f), duration, &r);
    if (r) {
        r->aux = Vec4(strength, 0.0f);
        r->vibrato = CheckVibrato(vibrato);
        // Kept within half a turn, so 200 becomes 180.
        r->randomness = std::clamp(randomness, 0.0f, 180.0f);
        r->fadeOut = fadeOut;
    }
    return s;
}

} // namespace engine
