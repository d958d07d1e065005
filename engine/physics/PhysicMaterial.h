#pragma once

namespace engine {

/// How the two materials of a contact combine; when they differ the later mode in this list wins.
enum class PhysicMaterialCombine : unsigned char { Average, Minimum, Multiply, Maximum };

/// Surface of a collider. The defaults match a plain surface: some friction, no bounce.
struct PhysicMaterial {
    float dynamicFriction = 0.6f; ///< friction while sliding, usually in [0, 1]
    float staticFriction = 0.6f;  ///< kept for completeness; the solver uses one friction value
    float bounciness = 0.0f;      ///< restitution in [0, 1]
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;
    /// Combines two values by `mode`.
    static float Combine(PhysicMaterialCombine mode, float a, float b) {
        switch (mode) {
        case PhysicMaterialCombine::Minimum: return a < b ? a : b;
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return a > b ? a : b;
        default: return 0.5f * (a + b);
        }
    }
};

} // namespace engine
