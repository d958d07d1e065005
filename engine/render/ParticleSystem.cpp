/*
 * Simulates pools of particles on the CPU and writes them out as billboards. Play arms the
 * emitter, Tick scales the time and hands it to Step, which emits through Emit and Spawn, then
 * moves, ages and removes particles, and Collect turns the survivors into draw data. Playing,
 * emitting and paused are separate states: a system that no longer emits keeps playing until its
 * last particle dies, and then its stop action runs. All systems share one random generator and
 * one live count, which Emit checks against the scene budget.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sum of the pool sizes of all systems. Whatever adds or removes particles must adjust it by the
// same number, or the budget check in Emit drifts.
int g_live = 0;
int g_budget = 4000;

/// Particles draw from their own generator so effects never shift the game's seeded sequence.
uint32_t g_state = 0x9e3779b9u;
// Xorshift step; the state must not be zero, because zero would only produce zero again. The top
// 24 bits fit a float exactly, so the result lies in 0 to 1 with 1 excluded.
float Rand01() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 17;
    g_state ^= g_state << 5;
    return static_cast<float>(g_state >> 8) * (1.0f / 16777216.0f);
}
Vec3 RandInSphere() {
    for (;;) {
        Vec3 p(Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1);
        // Draws from the cube until a point falls inside the unit sphere, which takes about two
        // tries on average. Points almost at the centre are refused because callers normalise the
        // result.
        if (glm::dot(p, p) <= 1.0f && glm::dot(p, p) > 1e-8f) return p;
    }
}

const std::shared_ptr<Texture>& SoftDot() {
    static const std::shared_ptr<Texture> tex = [] {
        const int n = 32;
        auto t = std::make_shared<Texture>(n, n, "ParticleDot");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres and maps them to -1..1, so the dot is symmetric in the
                // texture.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smoothstep of the falloff: half way out a is 0.5 and alpha 0.5, and the slope is
                // flat at the centre and at the rim, so no edge shows. Corners lie beyond distance
                // 1 and stay transparent.
                t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        t->SetWrapMode(TextureWrapMode::Clamp);
        return t;
    }();
    return tex;
}

const std::shared_ptr<Material>& DefaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Particles", Colors::white, "Default-Particle");
        mat->SetMainTexture(SoftDot());
        return mat;
    }();
    return m;
}
} // namespace

// A constant range returns without drawing a random number, so it doesn't advance the shared
// generator.
float ParticleSystem::Range::Sample() const { return min == max ? min : min + (max - min) * Rand01(); }
Color ParticleSystem::ColorRange::Sample() const { return min == max ? min : min + (max - min) * Rand01(); }

int ParticleSystem::liveParticleCount() { return g_live; }
int ParticleSystem::sceneBudget() { return g_budget; }
void ParticleSystem::SetSceneBudget(int particles) { g_budget = std::max(0, particles); }

ParticleSystem::ParticleSystem() {
    simulates_ = true;
    SetSharedMaterial(DefaultMaterial());
    SetShadowCastingMode(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

// Only the settings are copied. The pool and playback state start out empty, so the live count
// needs no change for the copy.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), main(o.main), emission(o.emission), shape(o.shape), colorOverLifetime(o.colorOverLifetime),
      sizeOverLifetime(o.sizeOverLifetime), rotationOverLifetime(o.rotationOverLifetime) {}

ParticleSystem::~ParticleSystem() { g_live -= static_cast<int>(particles_.size()); }

// Runs fn on this system first, then on every particle system of the objects below it, at any
// depth. Other systems on the starting object itself are not visited.
template <typename F> void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
    fn(*this);
    if (!withChildren) return;
    // Depth-first over the child objects without building a list.
    struct Walk {
        static void Down(Transform* t, F& f) {
            for (Transform* c : t->children()) {
                for (const auto& comp : c->gameObject()->components())
                    if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get())) f(*ps);
                Down(c, f);
            }
        }
    };
    Walk::Down(transform(), fn);
}

// Reserves the whole pool up front so that emitting doesn't reallocate in mid-play. A changed
// number of bursts resets all the cycle counters to zero.
void ParticleSystem::ReserveFor() {
    size_t cap = static_cast<size_t>(std::max(1, main.maxParticles));
    if (particles_.capacity() < cap) particles_.reserve(cap);
    if (burstCycles_.size() != emission.bursts.size()) burstCycles_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // A paused system resumes where it was, with its clock, carry and burst counters
        // untouched; only a system that isn't emitting gets a fresh start below.
        if (ps.paused_) {
            ps.paused_ = false;
            return;
        }
        if (ps.emitting_) return;
        ps.ReserveFor();
        std::fill(ps.burstCycles_.begin(), ps.burstCycles_.end(), 0);
        ps.time_ = 0.0f;
        ps.emitCarry_ = 0.0f;
        ps.delay_ = ps.main.startDelay.Sample();
        ps.playing_ = true;
        ps.emitting_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.Clear(false);
        // With particles left, playing stays on so that Tick keeps ageing them, and FinishIfDone
        // ends the run later.
        if (ps.particles_.empty()) ps.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        g_live -= static_cast<int>(ps.particles_.size());
        ps.particles_.clear();
        ps.InvalidateBounds();
    });
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Gives this system's share of the scene budget back while it is disabled.
    Clear(false);
    emitting_ = playing_ = paused_ = false;
}

void ParticleSystem::Spawn(Particle& p) const {
    Vec3 pos(0.0f), dir(0, 0, 1);
    if (shape.enabled) {
        const float r = shape.radius;
        // Radii drawn so volume emission is uniform; thickness 0 keeps to the surface.
        const float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
        switch (shape.shapeType) {
        case ShapeType::Sphere:
        case ShapeType::Hemisphere: {
            dir = glm::normalize(RandInSphere());
            if (shape.shapeType == ShapeType::Hemisphere) dir.z = std::abs(dir.z);
            // Volume grows with the cube of the radius, hence the cube root: at full thickness a
            // draw of 0.125 gives k = 0.5, since the inner half of the radius holds an eighth of
            // the volume.
            float k = std::cbrt(inner * inner * inner + (1 - inner * inner * inner) * Rand01());
            pos = dir * r * k;
            break;
        }
        case ShapeType::Cone: {
            float a = Rand01() * 6.2831853f;
            // Area grows with the square of the radius, so here it is a square root: at full
            // thickness a draw of 0.25 gives k = 0.5.
            float k = std::sqrt(inner * inner + (1 - inner * inner) * Rand01());
            Vec2 disc(std::cos(a) * k, std::sin(a) * k);
            pos = Vec3(disc * r, 0.0f);
            // Direction leans out with distance from the axis: the centre goes straight along z,
            // the rim at the full angle. At 45 degrees the tangent is 1, so a rim particle moves
            // equally outward and forward. The clamp keeps the tangent finite short of 90.
            float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
            dir = glm::normalize(Vec3(disc * spread, 1.0f));
            break;
        }
        case ShapeType::Box:
            pos = Vec3(Rand01() - 0.5f, Rand01() - 0.5f, Rand01() - 0.5f) * shape.boxSize;
            dir = Vec3(0, 0, 1);
            break;
        case ShapeType::Circle: {
            float a = Rand01() * 6.2831853f;
            float k = std::sqrt(inner * inner + (1 - inner * inner) * Rand01());
            dir = Vec3(std::cos(a), 0.0f, std::sin(a));
            pos = dir * r * k;
            break;
        }
        case ShapeType::Point: dir = glm::normalize(RandInSphere()); break;
        }
        Quat q = Quaternion::Euler(shape.rotation);
        pos = q * pos + shape.position;
        dir = q * dir;
    }
    p.velocity = dir * main.startSpeed.Sample();
    p.position = pos;
    // World-space particles are converted once, at birth, so later movement of the object doesn't
    // drag them along. Velocity takes the rotation but not the scale. Local ones stay as they are
    // until Collect applies the matrix.
    if (main.simulationSpace == SimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->rotation() * p.velocity;
    }
    p.color = main.startColor.Sample();
    p.size = main.startSize.Sample();
    p.rotation = glm::radians(main.startRotation.Sample());
    p.angularVelocity = rotationOverLifetime.enabled ? glm::radians(rotationOverLifetime.angularVelocity.Sample()) : 0.0f;
    p.age = 0.0f;
    // The lower limit keeps the division by lifetime in Collect valid.
    p.lifetime = std::max(0.01f, main.startLifetime.Sample());
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    ReserveFor();
    // The tighter of the two limits applies: 95 of 100 particles used and 3990 of a 4000 budget
    // leave room for 5. Room can be negative after the budget is lowered; then nothing is spawned
    // or counted.
    int room = std::min(main.maxParticles - particleCount(), g_budget - g_live);
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        particles_.emplace_back();
        Spawn(particles_.back());
    }
    if (count > 0) {
        g_live += count;
        // Lets a direct call work without Play: Tick simulates the particles although the emitter
        // stays off.
        if (!playing_) playing_ = true;
        InvalidateBounds();
    }
}

void ParticleSystem::Tick(float dt) {
    if (!playing_ || paused_) return;
    if (main.useUnscaledTime) dt = Time::unscaledDeltaTime();
    Step(dt * main.simulationSpeed);
}

void ParticleSystem::Step(float dt) {
    if (emitting_ && delay_ > 0.0f) {
        delay_ -= dt;
        if (delay_ > 0.0f) {
            dt = 0.0f;
        } else {
            // Time left over once the delay ends is still simulated: a delay of 0.1 with a step of
            // 0.25 leaves 0.15.
            dt = -delay_;
            delay_ = 0.0f;
        }
    }
    if (emitting_ && dt > 0.0f) {
        time_ += dt;
        if (emission.enabled) {
            // The fraction is carried over so low rates work at any frame rate: 10 per second at
            // 0.016 s adds 0.16 a step, so the seventh step reaches 1.12, emits one and keeps
            // 0.12.
            emitCarry_ += emission.rateOverTime * dt;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            for (size_t b = 0; b < emission.bursts.size() && b < burstCycles_.size(); ++b) {
                const Burst& burst = emission.bursts[b];
                // Catches up on every cycle that is due, even several in one long step. Time 0.5,
                // interval 0.2 and 3 cycles fire at 0.5, 0.7 and 0.9; a cycle count below 1 acts
                // as 1.
                while (burstCycles_[b] < std::max(1, burst.cycles)) {
                    float at = burst.time + burst.interval * static_cast<float>(burstCycles_[b]);
                    if (at > time_) break;
                    Emit(burst.count);
                    ++burstCycles_[b];
                }
            }
        }
        if (time_ >= main.duration) {
            if (main.looping) {
                // Keeps the overshoot so loops don't drift: with a duration of 5, 5.02 becomes
                // 0.02. The minimum avoids a zero divisor.
                time_ = std::fmod(time_, std::max(main.duration, 0.001f));
                std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
    }
    // Move and age; dead ones swap out of the pool.
    const Vec3 gravity = Vec3(0.0f, -9.81f, 0.0f) * main.gravityModifier;
    // Local particles store positions in the object's axes, so gravity is turned into them to keep
    // pulling down in the world.
    Vec3 g = main.simulationSpace == SimulationSpace::Local ? transform()->InverseTransformDirection(gravity) : gravity;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a large product from
    // reversing it.
    const float keep = std::max(0.0f, 1.0f - main.drag * dt);
    Vec3 mn(1e30f), mx(-1e30f);
    float biggest = 0.0f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            --g_live;
            // The index stays put, because the particle moved in from the end has not been stepped
            // yet.
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        mn = glm::min(mn, p.position);
        mx = glm::max(mx, p.position);
        biggest = std::max(biggest, p.size);
        ++i;
    }
    if (!particles_.empty()) {
        particleBounds_.SetMinMax(mn, mx);
        particleBounds_.Expand(biggest * 2.0f);
    }
    InvalidateBounds();
    // Comes last, as the stop action may disable or destroy the object.
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (emitting_ || !particles_.empty()) return;
    playing_ = false;
    switch (main.stopAction) {
    case StopAction::None: break;
    case StopAction::Disable: gameObject()->SetActive(false); break;
    case StopAction::Destroy: Object::Destroy(gameObject()); break;
    }
}

Bounds ParticleSystem::ComputeBounds() const {
    if (particles_.empty()) return Bounds(transform()->position(), Vec3(0.0f));
    if (main.simulationSpace == SimulationSpace::World) return particleBounds_;
    return particleBounds_.Transformed(transform()->localToWorldMatrix());
}

void ParticleSystem::Collect(DrawList& out, const RenderView& /*view*/) {
    const int n = particleCount();
    BillboardData* b = out.AddBillboards(MaterialOrDefault(0), n, bounds().center(), sortingOrder());
    // Without a buffer there is nothing to fill; otherwise the loop writes all n entries.
    if (!b) return;
    const bool local = main.simulationSpace == SimulationSpace::Local;
    const Mat4& m = transform()->localToWorldMatrix();
    // Billboards have a single size, so only the x scale counts; world-space particles ignore the
    // object's scale.
    const float scale = local ? std::abs(transform()->lossyScale().x) : 1.0f;
    for (int i = 0; i < n; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        float t = p.age / p.lifetime;
        Vec3 pos = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        float size = p.size * scale * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
        Color c = colorOverLifetime.enabled ? p.color * colorOverLifetime.color.Evaluate(t) : p.color;
        b[i].positionSize = Vec4(pos, size);
        b[i].color = c;
        b[i].uvRect = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
        b[i].extra = Vec4(p.rotation, 1.0f, 0.0f, 0.0f);
    }
}

} // namespace engine
