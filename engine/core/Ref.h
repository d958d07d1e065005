#pragma once
#include "engine/core/Object.h"

#include <cassert>
#include <type_traits>

namespace engine {

/// The only way to keep a reference to an engine object across frames. Reads as empty once the
/// object is destroyed ("a destroyed object counts as none"). Copies made by Instantiate point
/// at the copy when the target lies inside the copied subtree.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Assign(obj); }
    Ref(const Ref& other) : handle_(other.handle_) { ObjectRegistry::Remap(other.handle_, handle_); }
    /// Same as a copy, but never throws: callables holding Refs then stay inside InlineFunction.
    Ref(Ref&& other) noexcept : handle_(other.handle_) { ObjectRegistry::Remap(other.handle_, handle_); }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {
        ObjectRegistry::Remap(other.handle(), handle_);
    }
    Ref& operator=(const Ref& other) {
        handle_ = other.handle_;
        return *this;
    }
    Ref& operator=(T* obj) {
        Assign(obj);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        handle_ = {};
        return *this;
    }

    T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: dereferencing a destroyed or empty object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }
    ObjectHandle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    void Assign(T* obj) { handle_ = obj ? static_cast<const Object*>(obj)->handle() : ObjectHandle{}; }
    ObjectHandle handle_;
};

} // namespace engine
