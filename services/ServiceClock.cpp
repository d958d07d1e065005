#include "services/ServiceClock.h"

#include "services/ServiceSettings.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"

#include <condition_variable>

namespace Nimbrel::Services {

ServiceClock& ServiceClock::Get() {
    static ServiceClock* clock = new ServiceClock(); // the worker lives for the process
    engine::Application::AddSystem(clock);          // no-op when already in the frame loop
    return *clock;
}

ServiceClock::ServiceClock() {
#ifndef NIMBREL_INLINE_SERVICE_WORK
    worker_ = std::thread([this] { Worker(); });
    worker_.detach();
#endif
    SetHeadlessDelayFrames(ServiceSettings::Get().headlessDelayFrames);
}

void ServiceClock::Enqueue(std::packaged_task<void()> task) {
#ifdef NIMBREL_INLINE_SERVICE_WORK
    task(); // no worker: the work is done now, its answer still comes when it is due
#else
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    cv_.notify_one();
#endif
}

void ServiceClock::Worker() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return !queue_.empty(); });
            task = std::move(queue_.front());
            queue_.erase(queue_.begin());
        }
        task();
    }
}

void ServiceClock::Submit(std::function<void()> work, std::function<void()> done) {
    std::packaged_task<void()> task([w = std::move(work)] {
        try {
            if (w) w();
        } catch (const std::exception& e) {
            engine::Log::Error("service work failed: {}", e.what());
        }
    });
    if (!engine::Application::isDeterministic()) {
        // In a window the answer goes through the dispatcher as soon as the work ends.
        std::packaged_task<void()> posting([this, t = std::make_shared<std::packaged_task<void()>>(std::move(task)),
                                            d = std::move(done)]() mutable {
            (*t)();
            // Under the lock: once StopPosting returns, nothing reaches the dispatcher any more.
            std::lock_guard lock(mutex_);
            if (posting_) engine::MainThreadDispatcher::Post(std::move(d));
        });
        Enqueue(std::move(posting));
        return;
    }
    std::shared_future<void> f = task.get_future().share();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({f, std::move(done), engine::Time::frameCount() + delayFrames_, 0.0});
    }
    Enqueue(std::move(task));
}

void ServiceClock::After(float seconds, std::function<void()> done) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({{}, std::move(done), -1, static_cast<double>(engine::Time::realtimeSinceStartup()) + seconds});
}

size_t ServiceClock::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void ServiceClock::StopPosting() {
    std::lock_guard lock(mutex_);
    posting_ = false;
    queue_.clear();
    jobs_.clear();
}

void ServiceClock::Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

void ServiceClock::OnInput() {
    const int frame = engine::Time::frameCount();
    const double now = engine::Time::realtimeSinceStartup();
    std::vector<Job> due;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        for (size_t i = 0; i < jobs_.size();) {
            const Job& j = jobs_[i];
            bool ready = j.work.valid() ? frame >= j.dueFrame : now >= j.dueTime;
            if (ready) {
                due.push_back(std::move(jobs_[i]));
                jobs_.erase(jobs_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    for (Job& j : due) {
        // The answer arrives on its frame, never earlier or later: wait for the worker if needed.
        if (j.work.valid()) j.work.wait();
        if (j.done) j.done();
    }
}

} // namespace Nimbrel::Services
