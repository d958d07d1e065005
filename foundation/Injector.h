#pragma once
#include "engine/core/Behaviour.h"

#include <vector>

namespace Pell_Workspace::Base::Injection {

class InjectItem;

/// A registry of scene items looked up by type, in registration order.
class Injector {
public:
    /// Appends; the same item may be appended twice.
    static void Register(InjectItem* item);
    /// Removes the first occurrence.
    static void UnRegister(InjectItem* item);
    template <typename T> static T* GetItem() {
        for (auto& r : Items())
            if (T* t = dynamic_cast<T*>(r.get())) return t;
        return nullptr;
    }
    template <typename T> static bool GetItem(T*& item) {
        item = GetItem<T>();
        return item != nullptr;
    }
    static std::vector<engine::Ref<InjectItem>>& Items();
};

/// Registers itself when it wakes and leaves the registry when destroyed.
class InjectItem : public engine::Behaviour {
protected:
    void Awake() override { Register(); }
    void OnDestroy() override { Injector::UnRegister(this); }
    virtual void Register() { Injector::Register(this); }
};

} // namespace Pell_Workspace::Base::Injection
