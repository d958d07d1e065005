/*
 * Keeps a callable in its own buffer or on the heap and reaches it through a table of functions
 * made for its type. The constructor picks the place and sets `ops_`; calls, copies, moves and
 * destruction then go through the table without knowing the type. A null `ops_` means empty, so it
 * may be set only while `storage_` holds a live callable or a pointer to one.
 */
#pragma once
#include <cassert>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Sig, size_t Capacity> class InlineFunction;

/// A callable like std::function that keeps callables of up to `Capacity` bytes (that move without
/// throwing) inside itself, so building a tween with the usual captures (this, a few Refs and
/// numbers) allocates nothing. Larger callables go to the heap. Copyable when the callable is.
template <typename R, typename... A, size_t Capacity> class InlineFunction<R(A...), Capacity> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}
    // Leaving out InlineFunction itself keeps this template from being chosen over the copy
    // constructor for a non-const source.
    template <
        typename F, typename D = std::decay_t<F>,
        typename = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            // A null function or member pointer leaves the object empty, so the bool test reports
            // it.
            if (!f) return;
        }
        if constexpr (kInline<D>)
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        else
            *reinterpret_cast<D**>(storage_) = new D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    InlineFunction(const InlineFunction& other) {
        if (!other.ops_) return;
        // A move-only callable can be stored and moved, but its table has no copy entry, so a
        // function holding one must not be copied.
        assert(other.ops_->copy && "InlineFunction: the callable cannot be copied");
        other.ops_->copy(storage_, other.storage_);
        ops_ = other.ops_;
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = other.ops_;
        // `move` has already taken the callable out of the source, so the source is only marked
        // empty; destroying it as well would end the callable twice.
        other.ops_ = nullptr;
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            // Copied first, so the old callable is still in place if copying throws.
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            // The old callable has to be destroyed before the new one moves into the same storage.
            reset();
            if (other.ops_) {
                other.ops_->move(storage_, other.storage_);
                ops_ = other.ops_;
                other.ops_ = nullptr;
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    ~InlineFunction() { reset(); }

    void reset() noexcept {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }
    explicit operator bool() const noexcept { return ops_ != nullptr; }
    /// Calling an empty function is a programmer error.
    R operator()(A... args) const {
        assert(ops_ && "InlineFunction: calling an empty function");
        // The cast lets a mutable lambda change its own captures even though this operator is
        // const.
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<A>(args)...);
    }

private:
    struct Ops {
        R (*invoke)(void*, A&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src) noexcept;
        void (*destroy)(void*) noexcept;
    };
    // A callable whose move may throw goes to the heap, because Move is noexcept and there only
    // hands over a pointer. With a capacity of 32, a 32 byte lambda can stay inside while a 40
    // byte one is allocated.
    template <typename D>
    static constexpr bool
        kInline = sizeof(D) <= Capacity &&
                  alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    template <typename D> static D& Get(void* s) {
        if constexpr (kInline<D>)
            return *std::launder(reinterpret_cast<D*>(s));
        else
            return **reinterpret_cast<D**>(s);
    }
    template <typename D> static R Invoke(void* s, A&&... args) {
        // With R = void the cast drops the callable's result.
        return static_cast<R>(Get<D>(s)(std::forward<A>(args)...));
    }
    template <typename D> static void Copy(void* dst, const void* src) {
        const D& from = Get<D>(const_cast<void*>(src));
        if constexpr (kInline<D>)
            ::new (dst) D(from);
        else
            *reinterpret_cast<D**>(dst) = new D(from);
    }
    template <typename D> static void Move(void* dst, void* src) noexcept {
        if constexpr (kInline<D>) {
            D& from = Get<D>(src);
            ::new (dst) D(std::move(from));
            from.~D();
        } else {
            *reinterpret_cast<D**>(dst) = *reinterpret_cast<D**>(src);
        }
    }
    template <typename D> static void Destroy(void* s) noexcept {
        if constexpr (kInline<D>)
            Get<D>(s).~D();
        else
            delete *reinterpret_cast<D**>(s);
    }
    template <typename D> static constexpr auto CopyFor() {
        using Fn = void (*)(void*, const void*);
        // Chosen at compile time because Copy<D> would not compile for a move-only callable.
        if constexpr (std::is_copy_constructible_v<D>)
            return static_cast<Fn>(&Copy<D>);
        else
            return static_cast<Fn>(nullptr);
    }
    // One constant table per callable type, so each object carries a single pointer to it.
    template <typename D> static constexpr Ops kOps{&Invoke<D>, CopyFor<D>(), &Move<D>, &Destroy<D>};

    // The buffer must hold the pointer to a heap callable.
    static_assert(Capacity >= sizeof(void*), "InlineFunction: room for at least a pointer");
    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

/// Tween callbacks: OnStart, OnComplete, sequence callbacks, delayed calls.
using TweenCallback = InlineFunction<void(), 32>;

} // namespace engine
