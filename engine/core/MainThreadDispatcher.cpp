/*
 * Collects callbacks under a mutex and runs them in batches on the thread that calls Drain. Drain
 * swaps the whole queue out first, so callbacks run without the lock and may call Post themselves.
 * What they post waits for the next Drain.
 */
#include "engine/core/MainThreadDispatcher.h"

#include "engine/core/Log.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
std::vector<std::function<void()>> g_running; // reused so an idle frame does not allocate
// Holds the thread that initialises this static until BindMainThread replaces it.
std::thread::id g_main = std::this_thread::get_id();
} // namespace

void MainThreadDispatcher::BindMainThread() { g_main = std::this_thread::get_id(); }
bool MainThreadDispatcher::IsMainThread() { return std::this_thread::get_id() == g_main; }

void MainThreadDispatcher::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
    {
        std::lock_guard lock(g_mutex);
        if (g_queue.empty()) return 0;
        g_running.swap(g_queue);
    }
    int n = 0;
    for (auto& a : g_running) {
        try {
            a();
        } catch (const std::exception& e) {
            Log::Error("posted action failed: {}", e.what());
        }
        // A callback that threw a std::exception still counts as run.
        ++n;
    }
    g_running.clear();
    return n;
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

} // namespace engine
