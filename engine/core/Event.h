#pragma once
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

template <typename Sig> class Delegate;

/// A callback that compares equal to itself: bound to (object, member function), to a free
/// function, or to a functor (equal to its own copies only). A delegate bound to an engine object
/// is dead once that object is destroyed and is never called then.
template <typename R, typename... A> class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(R (*fn)(A...)) : kind_(fn ? Kind::Free : Kind::Empty), free_(fn) {}
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                      std::is_invocable_r_v<R, F, A...> &&
                                                      !std::is_convertible_v<F, R (*)(A...)>>>
    Delegate(F&& f)
        : kind_(Kind::Functor), fn_(std::make_shared<std::function<R(A...)>>(std::forward<F>(f))) {}

    /// Bound to a member function of an engine object; dead once the object is destroyed.
    template <typename T> static Delegate Bind(T* obj, R (T::*method)(A...)) {
        static_assert(std::is_base_of_v<Object, T>, "Delegate::Bind needs an engine object");
        Delegate d;
        d.kind_ = Kind::Member;
        d.target_ = obj ? static_cast<Object*>(obj)->handle() : ObjectHandle{};
        static_assert(sizeof(method) <= sizeof(d.method_), "member pointer too large");
        std::memcpy(d.method_, &method, sizeof(method));
        d.thunk_ = [](Object* o, const unsigned char* m, A... args) -> R {
            R (T::*mp)(A...);
            std::memcpy(&mp, m, sizeof(mp));
            return (static_cast<T*>(o)->*mp)(std::forward<A>(args)...);
        };
        return d;
    }
    /// A functor that dies with `owner` (an engine object), compared by identity.
    template <typename F> static Delegate Owned(const Object* owner, F&& f) {
        Delegate d(std::forward<F>(f));
        d.target_ = owner ? owner->handle() : ObjectHandle{};
        d.owned_ = owner != nullptr;
        return d;
    }

    explicit operator bool() const { return kind_ != Kind::Empty; }
    /// False once the bound object is gone.
    bool IsAlive() const {
        if (kind_ == Kind::Member || owned_) return ObjectRegistry::Resolve(target_) != nullptr;
        return kind_ != Kind::Empty;
    }
    R operator()(A... args) const {
        switch (kind_) {
        case Kind::Free: return free_(std::forward<A>(args)...);
        case Kind::Functor: return (*fn_)(std::forward<A>(args)...);
        case Kind::Member: {
            Object* o = ObjectRegistry::Resolve(target_);
            if (!o) return R();
            return thunk_(o, method_, std::forward<A>(args)...);
        }
        default: return R();
        }
    }
    bool operator==(const Delegate& o) const {
        if (kind_ != o.kind_) return false;
        switch (kind_) {
        case Kind::Empty: return true;
        case Kind::Free: return free_ == o.free_;
        case Kind::Functor: return fn_ == o.fn_;
        case Kind::Member:
            return target_ == o.target_ && thunk_ == o.thunk_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
        }
        return false;
    }

private:
    enum class Kind : uint8_t { Empty, Free, Functor, Member };
    Kind kind_ = Kind::Empty;
    bool owned_ = false;
    R (*free_)(A...) = nullptr;
    std::shared_ptr<std::function<R(A...)>> fn_;
    ObjectHandle target_;
    alignas(8) unsigned char method_[16] = {};
    R (*thunk_)(Object*, const unsigned char*, A...) = nullptr;
};

/// Multicast event: subscription order, the same callback may be added twice (and then runs twice),
/// one unsubscribe removes one subscription (the latest). Callbacks removed during a raise are not
/// called; callbacks added during a raise run from the next raise. Dead callbacks are dropped.
/// Main thread only.
template <typename... A> class Event {
public:
    using Callback = Delegate<void(A...)>;

    void AddListener(Callback cb) {
        if (cb) list_.push_back({std::move(cb), true});
    }
    void RemoveListener(const Callback& cb) {
        for (size_t i = list_.size(); i-- > 0;) {
            if (list_[i].live && list_[i].cb == cb) {
                list_[i].live = false;
                dirty_ = true;
                break;
            }
        }
        if (depth_ == 0) Sweep();
    }
    void RemoveAllListeners() {
        for (auto& e : list_) e.live = false;
        dirty_ = true;
        if (depth_ == 0) Sweep();
    }
    Event& operator+=(Callback cb) {
        AddListener(std::move(cb));
        return *this;
    }
    Event& operator-=(const Callback& cb) {
        RemoveListener(cb);
        return *this;
    }
    void Invoke(A... args) {
        size_t n = list_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            if (!list_[i].live) continue;
            if (!list_[i].cb.IsAlive()) {
                Log::Debug("event: dropped a callback whose object was destroyed");
                list_[i].live = false;
                dirty_ = true;
                continue;
            }
            Callback cb = list_[i].cb; // the list may grow while it runs
            cb(args...);
        }
        --depth_;
        if (depth_ == 0) Sweep();
    }
    void operator()(A... args) { Invoke(args...); }
    size_t Count() const {
        size_t c = 0;
        for (auto& e : list_) c += e.live && e.cb.IsAlive();
        return c;
    }
    bool empty() const { return Count() == 0; }

private:
    struct Entry {
        Callback cb;
        bool live;
    };
    void Sweep() {
        if (!dirty_) return;
        std::erase_if(list_, [](const Entry& e) { return !e.live; });
        dirty_ = false;
    }
    std::vector<Entry> list_;
    int depth_ = 0;
    bool dirty_ = false;
};

} // namespace engine
