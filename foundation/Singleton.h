#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <typeinfo>

namespace Ostra::Common {

/// "Ostra::Common::SoundManager" -> "Ostra.Common.SoundManager".
std::string DottedTypeName(const std::type_info& type);

/// Full type name used for a singleton's object ("Ostra.Common.SoundManager").
template <typename T> struct SingletonName {
    static std::string Get() { return DottedTypeName(typeid(T)); }
};

/// A scene component of which one instance exists for the whole run: found in the loaded scenes,
/// else created on an object named "<type name> (Singleton)" that survives scene loads.
template <typename T> class Singleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (m_ShuttingDown) {
            engine::Log::Warning("[Singleton] Instance '{}' already destroyed. Returning null.", SingletonName<T>::Get());
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(Lock());
        if (!m_Instance) m_Instance = engine::Object::FindObjectOfType<T>();
        if (!m_Instance) {
            engine::GameObject* go = engine::GameObject::Create(SingletonName<T>::Get() + " (Singleton)");
            m_Instance = go->AddComponent<T>();
            engine::Object::DontDestroyOnLoad(go);
        }
        return m_Instance.get();
    }
    static void SetShuttingDown(bool v) { m_ShuttingDown = v; }
    static bool IsShuttingDown() { return m_ShuttingDown; }

protected:
    Singleton() = default;

private:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex m; // re-entered when the new instance looks itself up in Awake
        return m;
    }
    static inline engine::Ref<T> m_Instance;
    static inline bool m_ShuttingDown = false;
};

} // namespace Ostra::Common
