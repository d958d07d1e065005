/*
 * Forwards tag queries to the owning game object, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

// The owner pointers stay null until the cloning code sets them.
Component::Component(const Component& other) : Object(other), clone_(other.clone_) {}

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

} // namespace engine
