#pragma once
#include "engine/core/CoroutineCompat.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Behaviour;

/// Handle of a started routine; empty when the start failed.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// Return type of a routine: `Routine Blink() { co_await WaitForSeconds(0.5f); ... }`.
/// A routine does nothing until started with Behaviour::StartCoroutine; it then runs at once up
/// to its first wait, and is resumed by the frame loop after Update.
class Routine {
public:
    enum class Wait : uint8_t { None, Frame, Seconds, Realtime, Until, While, EndOfFrame, Routine, FixedStep };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        int frame = 0;
        uint64_t waitId = 0;
        std::function<bool()> pred;
        Behaviour* owner = nullptr;
        uint64_t id = 0;

        /// Frames come from per-thread free lists of 64-byte size classes (up to 1 KiB): a
        /// routine started every few frames (a fighter's recovery wait) allocates only until the
        /// lists have grown. Larger frames use the global heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        /// `co_await Other()` starts Other on the same owner and waits for it to finish.
        struct NestedAwaiter {
            uint64_t childId;
            bool await_ready() const noexcept { return childId == 0; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                h.promise().wait = Wait::Routine;
                h.promise().waitId = childId;
            }
            void await_resume() const noexcept {}
        };
        NestedAwaiter await_transform(Routine&& child);
        template <typename A> A&& await_transform(A&& a) noexcept { return static_cast<A&&>(a); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits `seconds` of scaled time (held by a time scale of 0); at least one frame.
struct WaitForSeconds : detail::WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};
/// Waits real seconds, regardless of the time scale.
struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept;
};
/// Resumes in the next frame's routine pass.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
/// Resumes at the end of this frame, after rendering.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
/// Resumes after the next fixed step.
struct WaitForFixedUpdate : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept;
};
/// Resumes in the first routine pass where `pred` is true (checked from the next frame on).
struct WaitUntil : detail::WaitBase {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    void await_suspend(Routine::Handle h) noexcept;
};
struct WaitWhile : detail::WaitBase {
    std::function<bool()> pred;
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    void await_suspend(Routine::Handle h) noexcept;
};
/// Waits until a started routine has finished or was stopped.
struct WaitForRoutine : detail::WaitBase {
    Coroutine routine;
    explicit WaitForRoutine(Coroutine c) : routine(c) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
};

/// Runs every started routine. Main thread only.
class RoutineScheduler {
public:
    static Coroutine Start(Behaviour* owner, Routine routine);
    static void Stop(uint64_t id);
    static void StopAll(Behaviour* owner);
    static bool IsRunning(uint64_t id);
    static size_t Count();
    /// Resumes routines whose wait is over (the pass after Update).
    static void Tick();
    static void TickFixed();
    static void TickEndOfFrame();
    /// Destroys every routine (shutdown and tests).
    static void Clear();

private:
    enum class PassKind { Frame, Fixed, EndOfFrame };
    static void RunPass(PassKind kind);
    static void MarkFinished(size_t index);
    static void Sweep();
};

} // namespace engine
