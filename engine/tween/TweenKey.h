#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// What a tween is found by: its target (an engine object or any other pointer) or its id (a
/// string, a number or an object). Strings are kept as a 64-bit hash, so an id never allocates.
class TweenKey {
public:
    enum class Kind : uint8_t { None, Pointer, String, Int };

    TweenKey() = default;
    TweenKey(const Object* object) : TweenKey(static_cast<const void*>(object)) {}
    TweenKey(const void* pointer)
        : kind_(pointer ? Kind::Pointer : Kind::None), value_(reinterpret_cast<uintptr_t>(pointer)) {}
    template <typename T> TweenKey(const Ref<T>& ref) : TweenKey(static_cast<const Object*>(ref.get())) {}
    TweenKey(std::string_view id) : kind_(Kind::String), value_(Hash(id)) {}
    TweenKey(const char* id) : TweenKey(std::string_view(id ? id : "")) {}
    TweenKey(const std::string& id) : TweenKey(std::string_view(id)) {}
    TweenKey(int id) : kind_(Kind::Int), value_(static_cast<uint64_t>(static_cast<int64_t>(id))) {}

    Kind kind() const { return kind_; }
    uint64_t value() const { return value_; }
    bool empty() const { return kind_ == Kind::None; }
    bool operator==(const TweenKey&) const = default;

    /// FNV-1a, 64 bits.
    static constexpr uint64_t Hash(std::string_view s) {
        uint64_t h = 14695981039346656037ull;
        for (char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    Kind kind_ = Kind::None;
    uint64_t value_ = 0;
};

} // namespace engine
