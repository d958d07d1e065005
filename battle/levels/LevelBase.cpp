#include "battle/levels/LevelBase.h"

#include "engine/core/Transform.h"

#include <vector>

void LevelBase::Start() {
    // Collected first: detaching changes the child list being read.
    std::vector<engine::Transform*> children;
    for (int i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->GetChild(i));
    for (engine::Transform* child : children) child->SetParent(nullptr, true);
}
