/*
 * Runs coroutines cooperatively from one list of entries. Start runs a routine to its first wait,
 * where the awaiter writes the kind of wait and its data into the promise; the passes read these
 * and resume whatever is due. Stopping only marks an entry. Sweep destroys the frames later, when
 * no pass or start is on the call stack, so routines may start and stop each other or themselves
 * while the list is being walked.
 */
#include "engine/core/Routine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// `owner` may be null. `running` is set while the frame is executing, which bars a second resume
// and its destruction. `h` is emptied when Sweep destroys the frame.
struct Entry {
    uint64_t id;
    Behaviour* owner;
    Routine::Handle h;
    bool stopped;
    bool running;
};
std::vector<Entry> g_entries;
uint64_t g_nextId = 1;
bool g_dirty = false;
// Counts nested passes and starts. Entries are erased only at zero, so indexes held by outer calls
// stay valid.
int g_walkDepth = 0;

bool Ready(const Routine::promise_type& p) {
    switch (p.wait) {
    case Routine::Wait::None: return true;
    // The frame test holds a routine back until a later frame: a wait begun in frame 10 ends in
    // frame 11 at the earliest, even for zero seconds.
    case Routine::Wait::Frame: return Time::frameCount() > p.frame;
    case Routine::Wait::Seconds: return Time::frameCount() > p.frame && Time::time() >= p.until;
    case Routine::Wait::Realtime: return Time::frameCount() > p.frame && Time::realtimeSinceStartup() >= p.until;
    case Routine::Wait::Until: return Time::frameCount() > p.frame && p.pred && p.pred();
    // An empty predicate ends this wait in the next frame, whereas under Until it would never end.
    case Routine::Wait::While: return Time::frameCount() > p.frame && !(p.pred && p.pred());
    // A nested child sits after its parent in g_entries, so when it finishes in a Frame pass the
    // parent continues one pass later.
    case Routine::Wait::Routine: return !RoutineScheduler::IsRunning(p.waitId);
    // RunPass matches these two kinds itself in their own passes; the Frame pass must leave them
    // alone.
    case Routine::Wait::EndOfFrame:
    case Routine::Wait::FixedStep: return false;
    }
    return false;
}
} // namespace

namespace {
/// Free coroutine frames by size class; blocks go back to the heap when the thread ends.
struct FramePool {
    static constexpr std::size_t kClass = 64;
    static constexpr std::size_t kClasses = 16; // frames up to 1 KiB
    // A free block stores the list link in its own memory, so the pool needs no extra bookkeeping.
    struct Block {
        Block* next;
    };
    Block* free[kClasses] = {};
    bool alive = true; ///< false once the thread's pool is gone: late frames go to the heap
    ~FramePool() {
        alive = false;
        for (Block*& head : free)
            while (head) {
                Block* b = head;
                head = b->next;
                ::operator delete(b);
            }
    }
    // Rounds up to a class index: 64 bytes gives 0, 65 gives 1, 1024 gives 15, and 1025 gives 16,
    // which is beyond the pool.
    static std::size_t ClassOf(std::size_t size) { return (size + kClass - 1) / kClass - 1; }
};
thread_local FramePool t_frames;
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FramePool::ClassOf(size);
    if (c >= FramePool::kClasses) return ::operator new(size);
    if (FramePool::Block* b = t_frames.free[c]) {
        t_frames.free[c] = b->next;
        return b;
    }
    // Allocates the full class size so that any later frame of the class fits the block: 100 bytes
    // takes 128.
    return ::operator new((c + 1) * FramePool::kClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    // Must yield the same class as operator new did for this frame, or a block would land in a
    // list of the wrong size.
    const std::size_t c = FramePool::ClassOf(size);
    if (c >= FramePool::kClasses || !t_frames.alive) {
        ::operator delete(frame);
        return;
    }
    auto* b = static_cast<FramePool::Block*>(frame);
    b->next = t_frames.free[c];
    t_frames.free[c] = b;
}

// Rethrows to learn the type. Once this returns, the coroutine goes to its final suspend, so a
// failed routine counts as finished and its waiters go on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine failed: {}", e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
    if (!owner) return {0};
    Coroutine c = RoutineScheduler::Start(owner, std::move(child));
    // Start has already run the child to its first wait. If it finished there, id 0 lets the
    // parent continue without suspending.
    return {RoutineScheduler::IsRunning(c.id) ? c.id : 0};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

// Only a routine that was never started still holds its frame here; Start empties the handle
// through Release.
Routine::~Routine() {
    if (h_) h_.destroy();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    // Stored as an absolute deadline: 0.5 seconds requested at time 12 is due at 12.5.
    p.until = static_cast<double>(Time::time()) + seconds;
    p.frame = Time::frameCount();
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Realtime;
    p.until = static_cast<double>(Time::realtimeSinceStartup()) + seconds;
    p.frame = Time::frameCount();
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Frame;
    h.promise().frame = Time::frameCount();
}
// Needs no frame number: a pass visits an entry once, so awaiting this during an end-of-frame pass
// waits for the next one.
void EndOfFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::EndOfFrame; }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::FixedStep; }
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = Routine::Wait::Until;
    // The predicate and its captures live in the promise until another predicate replaces them or
    // the frame is destroyed.
    h.promise().pred = std::move(pred);
    h.promise().frame = Time::frameCount();
}
void WaitWhile::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = Routine::Wait::While;
    h.promise().pred = std::move(pred);
    h.promise().frame = Time::frameCount();
}
// An empty, finished or stopped routine lets the caller continue without suspending.
bool WaitForRoutine::await_ready() const noexcept { return !RoutineScheduler::IsRunning(routine.id); }
void WaitForRoutine::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Routine;
    h.promise().waitId = routine.id;
}

namespace {
// Resumes one entry by index; returns false once it is finished (done or stopped).
bool ResumeAt(size_t i) {
    Routine::Handle h = g_entries[i].h;
    g_entries[i].running = true;
    // Cleared first so that only the next co_await decides the wait. An awaiter that sets nothing
    // leaves None and is resumed in the next Frame pass.
    h.promise().wait = Routine::Wait::None;
    h.resume();
    Entry& e = g_entries[i]; // the vector may have grown during resume
    e.running = false;
    return !(e.stopped || h.done());
}
} // namespace

// May run twice for one entry, for instance when a routine stops itself and then returns to
// ResumeAt; the stopped check keeps the owner's count from dropping twice.
void RoutineScheduler::MarkFinished(size_t i) {
    Entry& e = g_entries[i];
    if (!e.stopped) {
        e.stopped = true;
        if (e.owner) --e.owner->routineCount_;
    }
    g_dirty = true;
}

void RoutineScheduler::Sweep() {
    if (g_walkDepth != 0 || !g_dirty) return;
    // Reset before the loop, so a stop made by a destructor marks the list dirty again.
    g_dirty = false;
    // Destroying a frame runs its locals' destructors, which may stop or start routines.
    for (size_t i = 0; i < g_entries.size(); ++i) {
        Entry& e = g_entries[i];
        if (e.stopped && !e.running && e.h) {
            Routine::Handle h = e.h;
            // Emptied before destroy, because a destructor can enter Sweep again and must not find
            // this handle. `e` is not used afterwards, as the list may have changed.
            e.h = {};
            h.destroy();
        }
    }
    std::erase_if(g_entries, [](const Entry& e) { return !e.h; });
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    // Takes the frame over, so the Routine parameter's destructor leaves it alone.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint64_t id = g_nextId++;
    h.promise().owner = owner;
    h.promise().id = id;
    g_entries.push_back({id, owner, h, false, false});
    if (owner) ++owner->routineCount_;
    size_t index = g_entries.size() - 1;
    // Keeps nested Start and Stop calls from erasing entries, which would shift `index`.
    ++g_walkDepth;
    bool alive = ResumeAt(index);
    --g_walkDepth;
    if (!alive) MarkFinished(index);
    Sweep();
    // The id is returned even if the routine has already finished; IsRunning is then false for it.
    return {id};
}

// A routine that stops itself runs on to its next suspension and is not resumed after it. An
// unknown id matches nothing.
void RoutineScheduler::Stop(uint64_t id) {
    for (size_t i = 0; i < g_entries.size(); ++i)
        if (g_entries[i].id == id) MarkFinished(i);
    Sweep();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    if (!owner) return;
    for (size_t i = 0; i < g_entries.size(); ++i) {
        if (g_entries[i].owner != owner) continue;
        MarkFinished(i);
        g_entries[i].owner = nullptr; // the owner may be about to go away
    }
    Sweep();
}

bool RoutineScheduler::IsRunning(uint64_t id) {
    if (id == 0) return false;
    for (const auto& e : g_entries)
        if (e.id == id) return !e.stopped && e.h && !e.h.done();
    return false;
}

size_t RoutineScheduler::Count() {
    size_t n = 0;
    for (const auto& e : g_entries) n += !e.stopped;
    return n;
}

void RoutineScheduler::RunPass(PassKind kind) {
    // Fixed before the walk: routines started during the pass have already run to their first wait
    // and are not examined until a later one.
    size_t n = g_entries.size();
    ++g_walkDepth;
    for (size_t i = 0; i < n; ++i) {
        Entry& e = g_entries[i];
        // The running check matters when a routine itself triggers a pass: resuming a coroutine
        // that is not suspended is undefined behaviour.
        if (e.stopped || !e.h || e.running) continue;
        const Routine::promise_type& p = e.h.promise();
        bool ready = kind == PassKind::Frame        ? Ready(p)
                     : kind == PassKind::Fixed      ? p.wait == Routine::Wait::FixedStep
                                                    : p.wait == Routine::Wait::EndOfFrame;
        if (!ready) continue;
        if (!ResumeAt(i)) MarkFinished(i);
    }
    --g_walkDepth;
    Sweep();
}

void RoutineScheduler::Tick() { RunPass(PassKind::Frame); }
void RoutineScheduler::TickFixed() { RunPass(PassKind::Fixed); }
void RoutineScheduler::TickEndOfFrame() { RunPass(PassKind::EndOfFrame); }

// Called from inside a routine, this only marks the entries; the frames go when the outermost walk
// ends.
void RoutineScheduler::Clear() {
    for (size_t i = 0; i < g_entries.size(); ++i) MarkFinished(i);
    Sweep();
}

} // namespace engine
