#pragma once
#include <atomic>
#include <memory>
#include <mutex>

namespace engine {

#if defined(__cpp_lib_atomic_shared_ptr)
template <typename T> using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
/// The part of std::atomic<std::shared_ptr<T>> the code uses, behind a mutex, for a standard
/// library without it (the browser build's).
template <typename T> class AtomicSharedPtr {
public:
    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return ptr_;
    }
    void store(std::shared_ptr<T> p) {
        std::lock_guard lock(mutex_);
        ptr_.swap(p); // the old value is released after the lock
    }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        std::lock_guard lock(mutex_);
        if (ptr_ == expected) {
            ptr_.swap(desired);
            return true;
        }
        expected = ptr_;
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> ptr_;
};
#endif

} // namespace engine
