#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

#include <cstddef>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

/// Makes tweeners that read and write their value through a small data object kept inside the
/// tween: the building block of every DO... shortcut. A data type has `Vec4 Get() const` and
/// `void Set(const Vec4&)` (values packed with TweenValue<V>) and fits in kDataSize bytes.
///
///     struct Fill { Image* image; Vec4 Get() const {...} void Set(const Vec4& v) {...} };
///     Tween t = TweenBuilder::Place(TweenBuilder::Value(TweenBuilder::AccessorOf<Fill>(),
///                                   ValueKind::Float, TweenValue<float>::Pack(1), 0.5f), Fill{image});
class TweenBuilder {
public:
    static constexpr size_t kDataSize = 80;

    /// A new tween and the storage its data goes into (null when the tween was refused).
    struct Slot {
        Tween tween;
        void* data = nullptr;
    };

    /// From the current value to `end`.
    static Slot Value(const TweenAccessor* accessor, ValueKind kind, const Vec4& end, float duration);
    /// A quaternion value turned towards Euler angles `endEuler` (degrees).
    static Slot Rotate(const TweenAccessor* accessor, const Vec3& endEuler, float duration, RotateMode mode);
    /// Adds `by` over the duration to whatever the value is, so several blendable tweens add up.
    /// Quaternion values take `by` as Euler degrees about local or world axes.
    static Slot Blend(const TweenAccessor* accessor, ValueKind kind, const Vec4& by, float duration,
                      bool localAxes);
    /// A Vec3 position to `end` with `jumps` hops of height `power`.
    static Slot Jump(const TweenAccessor* accessor, const Vec3& end, float power, int jumps, float duration);
    /// Vec3 (or quaternion, `punch` in Euler degrees) pushed by `punch` and swinging back
    /// `vibrato` times a second; `elasticity` in [0, 1] is how far past the start it swings.
    static Slot Punch(const TweenAccessor* accessor, ValueKind kind, const Vec3& punch, float duration,
                      int vibrato, float elasticity);
    /// Random offsets within `strength` per axis, `vibrato` a second, each turned up to
    /// `randomness` degrees from the opposite of the last; `fadeOut` shrinks them to nothing.
    static Slot Shake(const TweenAccessor* accessor, ValueKind kind, const Vec3& strength, float duration,
                      int vibrato, float randomness, bool fadeOut);

    template <typename Data> static const TweenAccessor* AccessorOf() { return &Table<Data>::value; }

    /// A shortcut's target is required: logs an error naming the shortcut when it is null.
    static bool Require(const void* target, const char* shortcut);

    /// A property name (material colour, float...) kept inside the tween.
    static constexpr size_t kNameSize = 40;
    struct PropertyName {
        char text[kNameSize];
    };
    /// False (with an error) when the name does not fit.
    static bool MakeName(std::string_view name, PropertyName& out, const char* shortcut);

    /// Puts `data` into the slot and returns the tween.
    template <typename Data> static Tween Place(const Slot& slot, Data data) {
        static_assert(sizeof(Data) <= kDataSize && alignof(Data) <= 16,
                      "TweenBuilder: accessor data too large");
        if (slot.data) ::new (slot.data) Data(std::move(data));
        return slot.tween;
    }

    /// Sets a shortcut's target: an engine object also ends the tween when it is destroyed.
    template <typename T> static Tween Target(Tween tween, T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return tween.SetTarget(static_cast<const Object*>(target));
        else
            return tween.SetTarget(static_cast<const void*>(target));
    }

private:
    template <typename Data> struct Table {
        static Vec4 Get(const void* d) { return static_cast<const Data*>(d)->Get(); }
        static void Set(void* d, const Vec4& v) { static_cast<Data*>(d)->Set(v); }
        static void Destroy(void* d) { static_cast<Data*>(d)->~Data(); }
        static constexpr TweenAccessor value{&Get, &Set,
                                             std::is_trivially_destructible_v<Data> ? nullptr : &Destroy};
    };
};

} // namespace engine
