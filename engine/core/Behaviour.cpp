/*
 * Connects a component to the frame loop by forwarding to Lifecycle, which handles enabling, hook
 * lists and invokes, and to RoutineScheduler, which runs its coroutines. The object itself keeps
 * the hook bits, list slots and routine count that tell whether there is anything to undo.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

// Awake, start and list state are left at their defaults, so the copy goes through its own
// lifecycle. The hook bits can be copied because a clone has the same overrides.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_), hooks_(other.hooks_) {}

Behaviour::~Behaviour() {
    // Routines and list entries refer to this object, so they must go before its memory does.
    if (routineCount_ > 0) RoutineScheduler::StopAll(this);
    for (int i = 0; i < 3; ++i)
        if (slot_[i] >= 0) Lifecycle::Unlist(this, i);
}

void Behaviour::SetEnabled(bool enabled) { Lifecycle::SetEnabled(this, enabled); }

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

// Base hooks: reaching one means the subclass does not override it, so it leaves the list.
void Behaviour::FixedUpdate() {
    hooks_ &= static_cast<uint8_t>(~kFixed);
    Lifecycle::Unlist(this, 0);
}
// Clearing the bit records that there is no override, and the slot is given up. An override that
// called this would take itself off the list in the same way.
void Behaviour::Update() {
    hooks_ &= static_cast<uint8_t>(~kUpdate);
    Lifecycle::Unlist(this, 1);
}
void Behaviour::LateUpdate() {
    hooks_ &= static_cast<uint8_t>(~kLate);
    Lifecycle::Unlist(this, 2);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("StartCoroutine: \"{}\" is inactive; the routine does not start", gameObject()->name());
        // The empty handle can be passed to StopCoroutine, which ignores it.
        return {};
    }
    return RoutineScheduler::Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine routine) {
    if (routine) RoutineScheduler::Stop(routine.id);
}

void Behaviour::StopAllCoroutines() {
    if (routineCount_ > 0) RoutineScheduler::StopAll(this);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
    Lifecycle::AddInvoke(this, std::move(name), std::move(fn), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate) {
    // A rate of zero is how Invoke marks a single call, so it cannot stand for a repeating one.
    if (rate <= 0.0f) {
        Log::Error("InvokeRepeating \"{}\": the rate must be positive (got {})", name, rate);
        return;
    }
    Lifecycle::AddInvoke(this, std::move(name), std::move(fn), delay, rate);
}

void Behaviour::CancelInvoke(std::string_view name) { Lifecycle::CancelInvoke(this, &name); }
// A null name cancels every invoke of this component.
void Behaviour::CancelInvoke() { Lifecycle::CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(std::string_view name) const { return Lifecycle::IsInvoking(this, name); }

} // namespace engine
