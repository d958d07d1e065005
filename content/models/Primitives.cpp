/*
 * Supplies simple shapes through ModelKit's mesh cache. Get() picks a key and a builder for the
 * type, and Create() hangs the resulting mesh on a new object at the local origin.
 */
#include "content/models/Primitives.h"

#include "content/models/ModelKit.h"
#include "engine/render/Mesh.h"

namespace content {

using namespace engine;

std::shared_ptr<engine::Mesh> Primitives::Get(PrimitiveType type) {
    switch (type) {
    // The "prim/" prefix keeps these keys apart from other models in the same cache. Each builder
    // runs only when its key is new, then again at lower detail for the coarser levels.
    case PrimitiveType::Box: return ModelKit::Mesh("prim/box", [](MeshBuilder& b) { b.AddBox(Vec3(1.0f)); });
    case PrimitiveType::RoundedBox:
        return ModelKit::Mesh("prim/rounded-box", [](MeshBuilder& b) { b.AddRoundedBox(Vec3(1.0f), 0.2f, 2); });
    case PrimitiveType::Sphere: return ModelKit::Mesh("prim/sphere", [](MeshBuilder& b) { b.AddSphere(0.5f, 12, 8); });
    case PrimitiveType::Capsule:
        return ModelKit::Mesh("prim/capsule", [](MeshBuilder& b) { b.AddCapsule(0.5f, 2.0f, 12, 3); });
    case PrimitiveType::Cylinder:
        return ModelKit::Mesh("prim/cylinder", [](MeshBuilder& b) { b.AddCylinder(0.5f, 2.0f, 12); });
    case PrimitiveType::Cone: return ModelKit::Mesh("prim/cone", [](MeshBuilder& b) { b.AddCone(0.5f, 1.0f, 12); });
    case PrimitiveType::Torus: return ModelKit::Mesh("prim/torus", [](MeshBuilder& b) { b.AddTorus(0.4f, 0.12f, 16, 6); });
    case PrimitiveType::Plane:
        return ModelKit::Mesh("prim/plane", [](MeshBuilder& b) { b.AddPlane(Vec2(10.0f), 1); });
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return nullptr;
}

GameObject* Primitives::Create(PrimitiveType type, Transform* parent) {
    // Indexed by the enum's value, so the order must match PrimitiveType: Capsule is 3 in both.
    static const char* names[] = {"Box", "RoundedBox", "Sphere", "Capsule", "Cylinder", "Cone", "Torus", "Plane"};
    return ModelKit::Part(names[static_cast<int>(type)], parent, Get(type), Vec3(0.0f));
}

} // namespace content
