/*
 * Keeps the registry in a function-local static, built on first use, so it is ready however early
 * an item registers.
 */
#include "foundation/Injector.h"

namespace Pell_Workspace::Base::Injection {

std::vector<engine::Ref<InjectItem>>& Injector::Items() {
    static std::vector<engine::Ref<InjectItem>> items;
    return items;
}

void Injector::Register(InjectItem* item) {
    if (item) Items().emplace_back(item);
}

// An item registered twice needs two calls to leave the registry.
void Injector::UnRegister(InjectItem* item) {
    auto& items = Items();
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->get() == item) {
            items.erase(it);
            return;
        }
}

} // namespace Pell_Workspace::Base::Injection
