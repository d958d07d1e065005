// The reference arena workload (shared/bench/arena-workload.md), built from the engine's public
// components and driven by its frame loop, headless (no rendering).
//
//   arena_workload [--enemies 0,10,50,200] [--frames 3000] [--runs 3]
//
// Each run is a child process of its own (so start-up and peak memory are per run); the parent
// prints, per N, the medians over the runs.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <CLI/CLI.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

// Simulates a hero, enemies, props and food in a walled arena and reports what the frames and
// physics steps cost. The program plays two roles: the parent starts its own binary through
// RunChild, and the child, marked by --child, runs RunOnce and prints one line of nine numbers
// that the parent reads from a pipe. Inside a child the behaviours add to the shared gCount while
// two StepClock systems time the physics, and RunOnce gathers both into a RunResult. gCount is
// never reset, so a process can do only one run.
extern char** environ;

using namespace engine;

namespace {

// The monotonic clock is shared by all processes on the machine, which lets a child subtract a
// time its parent took.
double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

// Layers of the workload. The matrix allows only the pairs it names: props against the arena and
// each other, the fighters' triggers against fighters and props, food against fighters. Fighter
// bodies touch nothing themselves (kinematic, no contact response), like kinematic bodies in the
// reference engine, which computes no kinematic–static or kinematic–kinematic contacts.
constexpr int kFighter = 12, kFighterTrigger = 13, kProp = 14, kFood = 15;

struct Counters {
    long fighterContacts = 0, foodContacts = 0, propPushes = 0, castHits = 0;
    long step = 0; ///< physics steps begun
};
Counters gCount;

/// Ticks once per physics step, before the step.
class StepCounter : public Behaviour {
protected:
    void FixedUpdate() override { ++gCount.step; }
};

class Prop : public Behaviour {
public:
    // Value of gCount.step at the last shove. The count starts at 0, so -1 matches no step and the
    // first shove always goes through.
    long lastPush = -1;
};

/// The fighter's trigger: counts fighters entering it and shoves props.
class Sense : public Behaviour {
public:
    Transform* fighter = nullptr;
    // Colliders without a body, such as the floor and walls, and other triggers are passed over.
    // Each Sense counts for itself, so two fighters meeting can add two contacts.
    void OnTriggerEnter(Collider* other) override {
        Rigidbody* body = other->attachedRigidbody();
        if (!body || other->isTrigger()) return;
        GameObject* go = body->gameObject();
        if (go->layer() == kFighter) {
            ++gCount.fighterContacts;
            return;
        }
        Prop* prop = go->GetComponent<Prop>();
        // Several fighters can reach one prop in the same step; only the first of them shoves it,
        // and propPushes rises by one.
        if (!prop || prop->lastPush == gCount.step) return;
        prop->lastPush = gCount.step;
        Vec3 d = body->position() - fighter->position();
        d.y = 0;
        float len = glm::length(d);
        // A prop straight above or below the fighter has no horizontal direction, so it gets only
        // the upward part instead of a division by zero. Otherwise d = (3, 0, 4) has length 5 and
        // gives the impulse (1.2, 1, 1.6).
        Vec3 xz = len > 1e-6f ? d / len : Vec3(0.0f);
        body->AddForce(2.0f * xz + Vec3(0, 1, 0), ForceMode::Impulse);
        ++gCount.propPushes;
    }
};

class Food : public Behaviour {
public:
    // The collider needs no check, because SetUpLayers lets the food layer meet only the fighter
    // layer. A fighter's larger trigger sits on another layer and so doesn't count a second time.
    void OnTriggerEnter(Collider*) override { ++gCount.foodContacts; }
};

Vec3 Clamped(Vec3 p) {
    p.x = std::clamp(p.x, -9.5f, 9.5f);
    p.z = std::clamp(p.z, -9.5f, 9.5f);
    return p;
}

class Hero : public Behaviour {
public:
    Rigidbody* self = nullptr;
    int castMask = 0;

protected:
    void Update() override {
        float a = 0.5f * Time::time();
        // The hero circles the centre at radius 4 and half a radian per second, which is 2 units
        // per second. Facing is the tangent of that circle: at time 0 the hero stands at (4, 1, 0)
        // and looks along +z.
        Vec3 facing(-std::sin(a), 0, std::cos(a));
        transform()->SetPositionAndRotation(Clamped(Vec3(4 * std::cos(a), 1, 4 * std::sin(a))),
                                            Quaternion::LookRotation(facing));
        int n = Physics::SphereCastNonAlloc(transform()->position(), 0.5f, transform()->forward(), hits_, 5.0f, castMask,
                                            QueryTriggerInteraction::Ignore);
        // The hero's own capsule is on a layer in castMask, so a hit on its own body has to be
        // skipped. The break limits the count to one per frame however many bodies are in the way,
        // so castHits means frames with something ahead.
        for (int i = 0; i < n; ++i)
            if (hits_[i].rigidbody != self) {
                ++gCount.castHits;
                break;
            }
    }

private:
    std::array<RaycastHit, 8> hits_;
};

class Enemy : public Behaviour {
public:
    Transform* hero = nullptr;
    float nextDash = 0;
    Vec3 facing{0, 0, 1};

protected:
    // An enemy either dashes in a straight line or walks towards the hero. Facing changes only
    // while walking, so a dash keeps the direction it began with.
    void Update() override {
        float t = Time::time();
        Vec3 p = transform()->position();
        if (!dashing_ && t >= nextDash) {
            dashing_ = true;
            // The dash is timed from its scheduled moment, not from the frame that noticed it, so
            // the two-second rhythm doesn't drift with the frame length.
            dashStart_ = nextDash;
            dashFrom_ = p;
            nextDash += 2.0f;
        }
        if (dashing_) {
            float s = t - dashStart_;
            // The position is worked out from the starting point each frame, not added up. At 20
            // units per second the dash covers 2 units after 0.1 s and reaches its limit of 5 at
            // 0.25 s, when the next line ends it.
            p = dashFrom_ + facing * std::min(5.0f, 20.0f * s);
            if (s >= 0.25f) dashing_ = false;
        } else {
            Vec3 to = hero->position() - p;
            to.y = 0;
            float dist = glm::length(to);
            if (dist > 1e-6f) facing = to / dist;
            // The step is cut so that the enemy stops exactly 3 units from the hero: at distance
            // 3.02 a 1/60 s frame allows 0.033 units, but only 0.02 are taken.
            if (dist > 3.0f) p += facing * std::min(2.0f * Time::deltaTime(), dist - 3.0f);
        }
        transform()->SetPositionAndRotation(Clamped(p), Quaternion::LookRotation(facing));
    }

private:
    bool dashing_ = false;
    float dashStart_ = 0;
    Vec3 dashFrom_{0.0f};
};

/// Brackets the physics system's fixed step with two clocks.
struct StepClock final : EngineSystem {
    bool start;
    // Both clocks point at the same mark and sample list, which belong to RunOnce: the starting
    // clock writes the mark and the other appends the time since then.
    double* mark;
    std::vector<double>* samples;
    StepClock(bool s, double* m, std::vector<double>* out) : start(s), mark(m), samples(out) {}
    void OnFixedStep(float) override {
        if (start) *mark = NowMs();
        else samples->push_back(NowMs() - *mark);
    }
};

void StaticBox(const char* name, const Vec3& at, const Vec3& size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>()->SetSize(size);
}

void BuildArena(int enemies) {
    StaticBox("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    StaticBox("WallE", Vec3(10.5f, 2, 0), Vec3(1, 4, 22));
    StaticBox("WallW", Vec3(-10.5f, 2, 0), Vec3(1, 4, 22));
    StaticBox("WallN", Vec3(0, 2, 10.5f), Vec3(20, 4, 1));
    StaticBox("WallS", Vec3(0, 2, -10.5f), Vec3(20, 4, 1));
    GameObject::Create("Steps")->AddComponent<StepCounter>();

    auto fighter = [](const char* name, const Vec3& at) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(kFighter);
        go->transform()->SetPosition(at);
        go->AddComponent<CapsuleCollider>(); // radius 0.5, height 2, upright, centred on the object
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        // The trigger is a child object because it needs a layer of its own, apart from the
        // body's. It is slightly larger than the body's capsule, so it meets things before the
        // bodies would overlap.
        GameObject* sense = GameObject::Create("Sense", go->transform());
        sense->SetLayer(kFighterTrigger);
        auto* trigger = sense->AddComponent<CapsuleCollider>();
        trigger->SetRadius(0.6f);
        trigger->SetHeight(2.2f);
        trigger->SetIsTrigger(true);
        sense->AddComponent<Sense>()->fighter = go->transform();
        return go;
    };
    GameObject* heroGo = fighter("Hero", Vec3(4, 1, 0));
    auto* hero = heroGo->AddComponent<Hero>();
    hero->self = heroGo->GetComponent<Rigidbody>();
    // Bits 12 and 14: the cast looks for fighter bodies and props, and leaves out food and the
    // fighters' trigger layer.
    hero->castMask = 1 << kFighter | 1 << kProp;
    for (int k = 0; k < enemies; ++k) {
        // The radius stays between 3 and 9, inside the limit of Clamped: with 10 enemies the first
        // is at about 4.3 and the last at about 8.8. The placement uses no random numbers, so
        // every run with the same count starts alike. With no enemies the loop body, and its
        // division, is never reached.
        float r = 3.0f + 6.0f * std::sqrt((k + 0.5f) / static_cast<float>(enemies));
        float theta = static_cast<float>(k) * 2.39996323f;
        auto* e = fighter("Enemy", Vec3(r * std::cos(theta), 1, r * std::sin(theta)))->AddComponent<Enemy>();
        e->hero = heroGo->transform();
        Vec3 to = heroGo->transform()->position() - e->transform()->position();
        e->facing = glm::normalize(Vec3(to.x, 0, to.z));
        // First dashes are spread evenly over the two-second dash period, so the enemies don't all
        // dash in the same frame: of 10 enemies, number 3 starts at 0.6 s.
        e->nextDash = 2.0f * static_cast<float>(k) / static_cast<float>(enemies);
    }
    // Five columns by four rows make 20 pieces. The floor's top is at height 0, so a sphere of
    // radius 0.25 centred at 0.25 just rests on it.
    for (int x = -8; x <= 8; x += 4)
        for (int z : {-6, -2, 2, 6}) {
            GameObject* food = GameObject::Create("Food");
            food->SetLayer(kFood);
            food->transform()->SetPosition(Vec3(static_cast<float>(x), 0.25f, static_cast<float>(z)));
            auto* c = food->AddComponent<SphereCollider>();
            c->SetRadius(0.25f);
            c->SetIsTrigger(true);
            food->AddComponent<Food>();
        }
    // Five props stand 72 degrees apart on a circle of radius 6, outside the hero's path of radius
    // 4. They are the only bodies here that aren't kinematic, so impulses and gravity move them.
    for (int j = 0; j < 5; ++j) {
        float a = 2.0f * Mathf::PI * static_cast<float>(j) / 5.0f;
        GameObject* prop = GameObject::Create("Prop");
        prop->SetLayer(kProp);
        prop->transform()->SetPosition(Vec3(6 * std::cos(a), 0.5f, 6 * std::sin(a)));
        prop->AddComponent<BoxCollider>();
        prop->AddComponent<Rigidbody>()->SetMass(1.0f);
        prop->AddComponent<Prop>();
    }
}

void SetUpLayers() {
    LayerMask::SetLayerName(kFighter, "fighter");
    LayerMask::SetLayerName(kFighterTrigger, "fighterTrigger");
    LayerMask::SetLayerName(kProp, "prop");
    LayerMask::SetLayerName(kFood, "food");
    const int used[] = {LayerMask::Default, kFighter, kFighterTrigger, kProp, kFood};
    // Every pair, including a layer with itself, is switched off first and the wanted ones are
    // switched on below. A new layer must join this list, or its pairs keep whatever setting they
    // had.
    for (int a : used)
        for (int b : used) Physics::IgnoreLayerCollision(a, b, true);
    Physics::IgnoreLayerCollision(kProp, LayerMask::Default, false);
    Physics::IgnoreLayerCollision(kProp, kProp, false);
    Physics::IgnoreLayerCollision(kFighterTrigger, kFighter, false);
    Physics::IgnoreLayerCollision(kFighterTrigger, kProp, false);
    Physics::IgnoreLayerCollision(kFood, kFighter, false);
}

struct RunResult {
    double medianFrame = 0, meanFrame = 0, medianStep = 0, peakMb = 0, startupMs = 0;
    long fighterContacts = 0, foodContacts = 0, propPushes = 0, castHits = 0;
};

// Takes a copy, so sorting leaves the caller's samples in their order. An even count averages the
// middle two, so {4, 1, 3, 2} gives 2.5, and an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

/// One run in this process. `spawnedAtMs` is the parent's clock when it started this process.
RunResult RunOnce(int enemies, int frames, double spawnedAtMs) {
    ApplicationDef def;
    def.headless = true;
    // Each frame advances the simulation by the same amount however long it really took, so the
    // workload doesn't depend on the machine's speed. 3000 frames cover 50 s, or about 2500
    // physics steps of 0.02 s.
    def.fixedFrameDelta = 1.0f / 60.0f;
    Application::Init(def);
    Log::SetLevel(LogLevel::Warning);
    Random::InitState(1);
    double mark = 0;
    std::vector<double> stepMs, frameMs;
    // Reserved up front so that appending a sample doesn't reallocate inside a timed frame. A
    // physics step is longer than a frame, so there are fewer steps than frames.
    stepMs.reserve(static_cast<size_t>(frames));
    frameMs.reserve(static_cast<size_t>(frames));
    StepClock before(true, &mark, &stepMs), after(false, &mark, &stepMs);
    // The order of these three calls matters: the clocks are added on either side of the physics
    // so that their callbacks run just before and just after its step.
    Application::AddSystem(&before);
    PhysicsWorld::Install();
    Application::AddSystem(&after);
    Time::SetFixedDeltaTime(0.02f);
    Physics::SetGravity(Vec3(0, -9.8f, 0));
    SetUpLayers();
    SceneManager::RegisterScene("Arena", [enemies](Scene&) { BuildArena(enemies); });
    SceneManager::LoadSceneImmediate("Arena");

    RunResult r;
    for (int f = 0; f < frames; ++f) {
        double t0 = NowMs();
        Application::Step(def.fixedFrameDelta);
        double t1 = NowMs();
        frameMs.push_back(t1 - t0);
        // Start-up runs from the parent's spawn call to the end of the first frame, so it includes
        // process start, engine setup and building the scene.
        if (f == 0) r.startupMs = t1 - spawnedAtMs;
    }
    r.medianFrame = Median(frameMs);
    r.meanFrame = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    r.medianStep = Median(stepMs);
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // Linux reports the peak resident size in kilobytes.
    r.peakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    r.fighterContacts = gCount.fighterContacts;
    r.foodContacts = gCount.foodContacts;
    r.propPushes = gCount.propPushes;
    r.castHits = gCount.castHits;
    if (std::getenv("ARENA_STATS")) {
        PhysicsStats s = PhysicsWorld::Get().stats();
        std::fprintf(stderr, "colliders %d bodies %d awake %d pairs %d touching %d steps %llu events %llu\n", s.colliders,
                     s.bodies, s.awakeBodies, s.broadphasePairs, s.touching, static_cast<unsigned long long>(s.steps),
                     static_cast<unsigned long long>(s.contactEvents));
    }
    // The two clocks and the data they point at are locals, so the engine is shut down while they
    // still exist.
    Application::Shutdown();
    return r;
}

/// Runs one child process and reads back its result line.
bool RunChild(const std::string& self, int enemies, int frames, RunResult& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, so its result line goes to this
    // process. Standard error is left as it is, and messages there still reach the terminal.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string spawned = std::to_string(NowMs());
    std::string n = std::to_string(enemies), fr = std::to_string(frames);
    std::vector<std::string> args = {self, "--child", "--enemies", n, "--frames", fr, "--spawned-at", spawned};
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change or go away before the
    // spawn call. The list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end, or the read loop below would never see the end
    // of the data.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    std::string text;
    char buf[512];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(got));
    // The output is read to its end before waiting, so a child can't block on a full pipe while
    // the parent waits for it to exit.
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run counts only if the child exited normally with code 0 and all nine numbers were read.
    // Their order must match the printf in main's child branch.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %ld %ld %ld %ld", &out.medianFrame, &out.meanFrame,
                       &out.medianStep, &out.peakMb, &out.startupMs, &out.fighterContacts, &out.foodContacts,
                       &out.propPushes, &out.castHits) == 9;
}
} // namespace

int main(int argc, char** argv) {
    // Taken first thing, as the start time for a child started by hand without --spawned-at;
    // start-up then leaves out the process launch.
    double enteredMs = NowMs();
    CLI::App cli{"The reference arena workload: per N enemies, frame and step cost, memory, start-up, counters."};
    std::vector<int> enemies = {0, 10, 50, 200};
    int frames = 3000, runs = 3;
    bool child = false;
    double spawnedAt = -1;
    cli.add_option("--enemies", enemies, "Enemy counts to run (comma separated)")->delimiter(',')->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", frames, "Frames of 1/60 s per run")->check(CLI::PositiveNumber);
    cli.add_option("--runs", runs, "Runs per enemy count; medians are reported")->check(CLI::PositiveNumber);
    // An empty group name hides an option from the help text; these two are meant for RunChild.
    cli.add_flag("--child", child)->group("");
    cli.add_option("--spawned-at", spawnedAt)->group("");
    CLI11_PARSE(cli, argc, argv);

    if (child) {
        // A child runs a single enemy count, the first in the list; RunChild passes exactly one.
        RunResult r = RunOnce(enemies.front(), frames, spawnedAt >= 0 ? spawnedAt : enteredMs);
        std::printf("%.6f %.6f %.6f %.3f %.3f %ld %ld %ld %ld\n", r.medianFrame, r.meanFrame, r.medianStep, r.peakMb,
                    r.startupMs, r.fighterContacts, r.foodContacts, r.propPushes, r.castHits);
        return 0;
    }

    std::string self = "/proc/self/exe";
    char path[4096];
    ssize_t len = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink adds no terminating zero, so the length it returns sets the end of the string. If
    // it fails, the /proc link itself serves as the path.
    if (len > 0) self.assign(path, static_cast<size_t>(len));
    std::printf("arena workload, headless (no rendering), %d frames of 1/60 s, physics step 0.02 s, median of %d runs\n",
                frames, runs);
    std::printf("%5s %12s %12s %12s %9s %11s %10s %9s %9s %9s\n", "N", "median ms", "mean ms", "step ms", "peak MB",
                "startup ms", "fighter", "food", "pushes", "cast hits");
    for (int n : enemies) {
        std::vector<RunResult> results;
        for (int i = 0; i < runs; ++i) {
            RunResult r;
            if (!RunChild(self, n, frames, r)) {
                std::fprintf(stderr, "arena_workload: the run with %d enemies failed\n", n);
                return 1;
            }
            results.push_back(r);
        }
        // Takes a pointer to a member, so one lambda serves both the double and the long fields;
        // counters are turned into doubles for the median.
        auto med = [&](auto field) {
            std::vector<double> v;
            for (const RunResult& r : results) v.push_back(static_cast<double>(r.*field));
            return Median(v);
        };
        std::printf("%5d %12.5f %12.5f %12.5f %9.1f %11.1f %10.0f %9.0f %9.0f %9.0f\n", n, med(&RunResult::medianFrame),
                    med(&RunResult::meanFrame), med(&RunResult::medianStep), med(&RunResult::peakMb),
                    med(&RunResult::startupMs), med(&RunResult::fighterContacts), med(&RunResult::foodContacts),
                    med(&RunResult::propPushes), med(&RunResult::castHits));
        // Shows each row as soon as its runs are done, even when the output goes to a file or a
        // pipe.
        std::fflush(stdout);
    }
    return 0;
}
