#pragma once
#include "engine/render/FloatCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

/// CPU particles drawn as camera-facing quads (one instanced call per system). The pool is sized by
/// `main.maxParticles` when playing starts; live particles over all systems are capped by the scene
/// budget. Emission, motion, colour and size follow the module structs below.
class ParticleSystem : public Renderer {
public:
    /// A value drawn uniformly between `min` and `max` for each particle.
    struct Range {
        float min = 1.0f;
        float max = 1.0f;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float a, float b) : min(a), max(b) {}
        float Sample() const;
    };
    /// A colour blended randomly between two.
    struct ColorRange {
        Color min{1.0f};
        Color max{1.0f};
        ColorRange() = default;
        ColorRange(const Color& c) : min(c), max(c) {}
        ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
        Color Sample() const;
    };
    enum class SimulationSpace { Local, World };
    enum class ShapeType { Sphere, Hemisphere, Cone, Box, Circle, Point };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    /// What happens to the object once a stopped system has no particles left.
    enum class StopAction { None, Disable, Destroy };
    struct Burst {
        float time = 0.0f;
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
    };
    struct MainModule {
        /// Seconds of one emission cycle.
        float duration = 5.0f;
        bool looping = true;
        Range startDelay{0.0f};
        Range startLifetime{5.0f};
        /// World units per second along the emission direction.
        Range startSpeed{5.0f};
        /// Quad size in world units.
        Range startSize{1.0f};
        /// Degrees.
        Range startRotation{0.0f};
        ColorRange startColor;
        /// Multiples of the world's gravity (9.81 down).
        float gravityModifier = 0.0f;
        /// Fraction of velocity lost per second.
        float drag = 0.0f;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        float simulationSpeed = 1.0f;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        StopAction stopAction = StopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second while playing.
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        /// 0 emits from the surface only, 1 from the whole volume.
        float radiusThickness = 1.0f;
        /// Cone half-angle, degrees.
        float angle = 25.0f;
        Vec3 boxSize{1.0f};
        Vec3 position{0.0f};
        /// Euler degrees of the shape in the object.
        Vec3 rotation{0.0f};
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        FloatCurve size;
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        /// Degrees per second.
        Range angularVelocity{0.0f};
    };

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RotationOverLifetimeModule rotationOverLifetime;

    /// Starts (or resumes) emitting; `withChildren` also plays systems on child objects.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (within the pool and the budget).
    void Emit(int count);

    /// Emitting, or particles still alive after a stop.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }

    /// Live particles over every system.
    static int liveParticleCount();
    /// Largest number of live particles over every system (default 4000); emission beyond it is
    /// dropped so effects cannot swamp a frame.
    static int sceneBudget();
    static void SetSceneBudget(int particles);

    void Tick(float dt) override;
    void Collect(DrawList& out, const RenderView& view) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    Bounds ComputeBounds() const override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Color color;
        float size;
        float rotation;
        float angularVelocity;
        float age;
        float lifetime;
    };
    template <typename F> void ForSelfAndChildren(bool withChildren, F&& fn);
    void Step(float dt);
    void Spawn(Particle& p) const;
    void ReserveFor();
    void FinishIfDone();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;
    float time_ = 0.0f;
    float delay_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    Bounds particleBounds_;
};

} // namespace engine
