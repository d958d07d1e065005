#pragma once
#include <functional>
#include <thread>

namespace engine {

/// Hands work from any thread to the main thread; the queue runs once a frame, after input.
class MainThreadDispatcher {
public:
    /// Records the calling thread as the main thread (the frame loop does it at start-up).
    static void BindMainThread();
    static bool IsMainThread();
    /// Thread-safe; the action runs in post order on the main thread.
    static void Post(std::function<void()> action);
    /// Runs everything posted so far (main thread only). Returns how many ran.
    static int Drain();
    static size_t Pending();
};

} // namespace engine
