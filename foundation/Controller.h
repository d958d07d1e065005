#pragma once
#include "engine/core/Behaviour.h"

/// A component that publishes itself as the static `Manager` of its type.
template <typename T> class Controller : public engine::Behaviour {
public:
    static inline engine::Ref<T> Manager;
    void InitManager() { Manager = static_cast<T*>(this); }
};

/// Hooks for application-wide managers; they carry no behaviour of their own.
class ControllerManager : public engine::Behaviour {};
