#pragma once
#include "engine/core/Application.h"

#include <functional>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace Nimbrel::Services {

/// Runs SDK work on a worker thread and hands each answer to the main thread.
/// In a window the answer is delivered as soon as the work ends (through MainThreadDispatcher).
/// Headless, it is delivered exactly `headlessDelayFrames` frames after the request, waiting for the
/// worker if needed, so a seeded headless run replays whatever the threads' timing. The browser
/// build (NIMBREL_INLINE_SERVICE_WORK) has no worker: the work runs inside Submit and the answers
/// keep the same delivery, so nothing waits on the browser's main thread.
class ServiceClock : public engine::EngineSystem {
public:
    static ServiceClock& Get();
    void SetHeadlessDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }
    int headlessDelayFrames() const { return delayFrames_; }
    /// `work` runs on the worker thread; `done` runs later on the main thread.
    void Submit(std::function<void()> work, std::function<void()> done);
    /// Calls `done` on the main thread after `seconds` of real time (headless: simulated time).
    void After(float seconds, std::function<void()> done);
    /// Answers still to deliver.
    size_t Pending() const;
    /// Drops every pending answer (tests and shutdown); running work finishes unobserved.
    void Clear();
    /// At exit, before the engine's statics go: drops queued work and answers, and work still
    /// running on the worker posts nothing when it ends.
    void StopPosting();

    void OnInput() override;
    void OnSceneUnloading() override {}

private:
    ServiceClock();
    struct Job {
        std::shared_future<void> work;
        std::function<void()> done;
        int dueFrame;
        double dueTime;
    };
    void Worker();
    /// Hands the task to the worker, or runs it at once where work runs inline (the browser build).
    void Enqueue(std::packaged_task<void()> task);
    std::vector<Job> jobs_;
    std::vector<std::packaged_task<void()>> queue_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::thread worker_;
    int delayFrames_ = 3;
    bool posting_ = true; ///< guarded by mutex_
};

} // namespace Nimbrel::Services
