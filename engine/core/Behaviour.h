#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Collider;
struct Collision;

/// A component with an `enabled` flag and the lifecycle of the frame loop:
/// Awake -> OnEnable -> Start (before its first Update) -> FixedUpdate / Update / LateUpdate ->
/// OnDisable -> OnDestroy. Hooks a subclass does not override cost nothing after the first frame.
/// Never call Behaviour::Update (or FixedUpdate / LateUpdate) from an override.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Starts a routine on this component; refused (empty handle, warning) when the component is
    /// not active and enabled. Routines stop when the object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    /// Calls `fn` after `delay` scaled seconds (then every `rate` seconds when repeating).
    /// Invokes survive deactivation and end with the component.
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void InvokeRepeating(std::string name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Contact and window calls, delivered by the physics and platform layers.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Lifecycle;
    friend class RoutineScheduler;
    enum Hook : uint8_t { kFixed = 1, kUpdate = 2, kLate = 4 };
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    uint8_t hooks_ = kFixed | kUpdate | kLate;
    int slot_[3] = {-1, -1, -1};
    int routineCount_ = 0;
};

} // namespace engine
