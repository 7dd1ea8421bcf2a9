// The reference workload shared with the peer engine in ../shared/peers/godot3: the same
// 200 m ground, 6 x 6 towers at a 32 m pitch with the same heights, N capsule bots walking
// to random street points (a new one on arrival), a player running a square and jumping
// every 2 s, 20 counting triggers at the crossings, 60 frames a second, 60 warm-up frames
// and then the measured ones. The bots move the way the game moves its own: navigation
// agents on the baked mesh carrying capsule controllers; the player is a swept controller.
//
//   city_reference [bots] [frames] [warmup]
//
// Prints one line "REF_RESULT {json}": process CPU and wall time per measured frame (mean,
// p50, p95), the bake, the peak resident set and what the scene did (arrivals, trigger
// entries, jumps). scripts/compare-peer.sh runs it next to the peer.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/EngineSystems.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace {
using namespace sky;

constexpr float kHalf = 100.0f;
constexpr int kGrid = 6;
constexpr float kPitch = 32.0f;
constexpr float kFootHalf = 6.0f;
constexpr float kFirst = -80.0f;
// The peer's tower heights: its seeded generator (seed 12345) drawing from 20..150 m, row-major.
constexpr float kHeights[kGrid * kGrid] = {
    52.765450f,  106.667488f, 23.000652f,  116.491417f, 133.524078f, 147.023621f, 103.012772f, 115.934486f,
    148.341171f, 117.301300f, 45.764534f,  32.659439f,  74.484581f,  67.787376f,  93.490120f,  106.023697f,
    86.225121f,  142.747864f, 130.090149f, 61.981476f,  79.273193f,  20.853218f,  137.421875f, 79.483818f,
    59.282562f,  21.934940f,  99.638924f,  109.392136f, 87.370026f,  44.740662f,  105.711983f, 141.917114f,
    27.684734f,  66.214973f,  125.126472f, 139.593964f};
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kGravity = -9.81f;
constexpr double kFrame = 1.0 / 60.0;

struct Counters {
    long arrivals = 0;
    long replans = 0;
    long areaEnter = 0;
    long areaExit = 0;
    long jumps = 0;
    long jumpsMissed = 0;
    long corners = 0;
};
Counters g_counters;

bool OnStreet(float x, float z, float margin) {
    const int i = std::clamp(static_cast<int>(std::round((x - kFirst) / kPitch)), 0, kGrid - 1);
    const int j = std::clamp(static_cast<int>(std::round((z - kFirst) / kPitch)), 0, kGrid - 1);
    return std::abs(x - (kFirst + kPitch * i)) > kFootHalf + margin ||
           std::abs(z - (kFirst + kPitch * j)) > kFootHalf + margin;
}

Vec3 RandomStreetPoint(Random& random) {
    for (;;) {
        const float x = random.Range(-kHalf + 2.0f, kHalf - 2.0f);
        const float z = random.Range(-kHalf + 2.0f, kHalf - 2.0f);
        if (OnStreet(x, z, 1.5f)) return Vec3(x, 0, z);
    }
}

void AddBox(World& world, const char* name, const Vec3& at, const Vec3& size, bool trigger) {
    GameObject* g = world.CreateObject(name);
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
}

// Counts what enters and leaves it, as the peer's areas do.
struct CountingTrigger : Component {
    void OnTriggerEnter(Collider&) override { ++g_counters.areaEnter; }
    void OnTriggerExit(Collider&) override { ++g_counters.areaExit; }
};

// Walks its agent to a random street point and picks another on arrival.
struct StreetWalker : Component {
    Ref<NavMeshAgent> agent;
    void Start() override { Plan(); }
    void Update() override {
        NavMeshAgent* a = agent.Get();
        if (!a) return;
        if (!a->hasPath()) {
            ++g_counters.replans;
            Plan();
        } else if (a->remainingDistance() <= a->stoppingDistance + 0.6f) {
            ++g_counters.arrivals;
            Plan();
        }
    }
    void Plan() {
        if (NavMeshAgent* a = agent.Get()) a->SetDestination(RandomStreetPoint(world().random));
    }
};

// The square the peer's player runs, with its jump every two seconds.
struct SquareRunner : Component {
    Ref<CharacterController> controller;
    int corner = 1;
    Vec3 velocity{0};
    float jumpTimer = 0;
    void Update() override {
        static const Vec3 kCorners[4] = {{-32, 0, -32}, {32, 0, -32}, {32, 0, 32}, {-32, 0, 32}};
        CharacterController* cc = controller.Get();
        if (!cc) return;
        const float dt = world().time.dt();
        const Vec3 p = transform().position();
        const Vec3& c = kCorners[corner];
        const float dx = c.x - p.x, dz = c.z - p.z;
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d < 0.5f) {
            corner = (corner + 1) % 4;
            ++g_counters.corners;
        } else if (d > 0.0001f) {
            velocity.x = dx / d * 7.0f;
            velocity.z = dz / d * 7.0f;
        }
        velocity.y += kGravity * dt;
        jumpTimer += dt;
        if (jumpTimer >= 2.0f) {
            jumpTimer -= 2.0f;
            if (cc->isGrounded()) {
                velocity.y = 6.0f;
                ++g_counters.jumps;
            } else {
                ++g_counters.jumpsMissed;
            }
        }
        cc->Move(velocity * dt);
        if (cc->isGrounded() && velocity.y < 0) velocity.y = 0;
    }
};

CharacterController* AddCapsule(GameObject& g) {
    auto* cc = g.AddComponent<CharacterController>();
    cc->radius = kCapsuleRadius;
    cc->height = kCapsuleHeight;
    cc->center = Vec3(0, kCapsuleHeight / 2, 0);
    return cc;
}

int g_bots = 50;

void BuildReferenceCity(World& world) {
    AddBox(world, "Ground", Vec3(0, -0.5f, 0), Vec3(2 * kHalf, 1, 2 * kHalf), false);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            const float h = kHeights[i * kGrid + j];
            AddBox(world, "Tower", Vec3(kFirst + kPitch * i, h * 0.5f, kFirst + kPitch * j),
                   Vec3(2 * kFootHalf, h, 2 * kFootHalf), false);
        }
    for (int a = 0; a < 20; ++a) {
        const float x = kFirst + kPitch * (a % 5) + kPitch * 0.5f;
        const float z = kFirst + kPitch * (a / 5) + kPitch * 0.5f;
        GameObject* g = world.CreateObject("Trigger");
        g->transform().SetPosition(Vec3(x, 2, z));
        auto* box = g->AddComponent<BoxCollider>();
        box->size = Vec3(8, 4, 8);
        box->isTrigger = true;
        g->AddComponent<CountingTrigger>();
    }
}

void SpawnMovers(World& world, Random& random) {
    GameObject* player = world.CreateObject("Player");
    player->transform().SetPosition(Vec3(-32, 0.1f, -32));
    auto* runner = player->AddComponent<SquareRunner>();
    runner->controller = AddCapsule(*player);

    auto& nav = *world.GetSystem<NavigationSystem>();
    for (int b = 0; b < g_bots; ++b) {
        const float speed = random.Range(3.0f, 5.0f);
        NavMeshHit hit;
        Vec3 at = RandomStreetPoint(random);
        if (nav.SamplePosition(at, 5, hit)) at = hit.position;
        World::ConstructionScope scope(world);
        GameObject* g = world.CreateObject("Bot");
        g->transform().SetPosition(at);
        AddCapsule(*g);
        auto* agent = g->AddComponent<NavMeshAgent>();
        agent->speed = speed;
        agent->radius = kCapsuleRadius;
        agent->height = kCapsuleHeight;
        g->AddComponent<StreetWalker>()->agent = agent;
    }
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Stats {
    double mean = 0, p50 = 0, p95 = 0;
};
Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    const size_t n = v.size() - 1;
    s.p50 = v[n / 2];
    s.p95 = v[static_cast<size_t>(std::ceil(0.95 * static_cast<double>(n)))];
    return s;
}
}  // namespace

int main(int argc, char** argv) {
    g_bots = argc > 1 ? std::atoi(argv[1]) : 50;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 3000;
    const int warmup = argc > 3 ? std::atoi(argv[3]) : 60;
    Log::SetConsoleEnabled(false);

    World world(12345);
    EngineOptions options;
    options.headless = true;
    InstallEngineSystems(world, options);
    world.time.fixedDeltaTime = kFrame;  // one physics step a frame, as the peer's
    auto& nav = *world.GetSystem<NavigationSystem>();
    nav.useCache = false;  // the bake is compared with the peer's: always from scratch
    nav.settings.cellSize = 0.2f;
    nav.settings.cellHeight = 0.2f;
    nav.settings.agentRadius = kCapsuleRadius;
    nav.settings.agentHeight = kCapsuleHeight;
    nav.settings.agentMaxClimb = 0.4f;
    nav.settings.agentMaxSlope = 45.0f;

    const auto buildStart = std::chrono::steady_clock::now();
    world.LoadScene(BuildReferenceCity, "Reference");  // bakes the mesh on load
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - buildStart).count();
    Random placement(12346);
    SpawnMovers(world, placement);

    for (int i = 0; i < warmup; ++i) world.Step(kFrame);
    g_counters = Counters{};
    std::vector<double> cpu, wall;
    cpu.reserve(static_cast<size_t>(frames));
    wall.reserve(static_cast<size_t>(frames));
    const double cpuStart = ProcessCpuSeconds();
    for (int i = 0; i < frames; ++i) {
        const double c0 = ProcessCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        world.Step(kFrame);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - w0).count());
        cpu.push_back((ProcessCpuSeconds() - c0) * 1e6);
    }
    const double cpuTotal = (ProcessCpuSeconds() - cpuStart) * 1e6;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const Stats c = Summarise(cpu), w = Summarise(wall);
    const NavMeshBakeResult& bake = nav.lastBake();
    std::printf(
        "REF_RESULT {\"n_bots\": %d, \"frames\": %d, \"warmup\": %d, \"cpu_usec_per_frame\": %.2f, "
        "\"cpu_per_frame_usec\": {\"mean\": %.2f, \"p50\": %.2f, \"p95\": %.2f}, "
        "\"wall_per_frame_usec\": {\"mean\": %.2f, \"p50\": %.2f, \"p95\": %.2f}, "
        "\"bake_ms\": %.2f, \"bake_ok\": %s, \"polygons\": %d, \"build_ms\": %.2f, \"peak_rss_mb\": %.1f, "
        "\"agents\": %d, \"arrivals\": %ld, \"replans\": %ld, \"area_enter\": %ld, \"area_exit\": %ld, "
        "\"player_jumps\": %ld, \"player_jumps_missed\": %ld, \"player_corners\": %ld}\n",
        g_bots, frames, warmup, cpuTotal / frames, c.mean, c.p50, c.p95, w.mean, w.p50, w.p95, bake.milliseconds,
        bake.ok ? "true" : "false", bake.polygons, buildMs, static_cast<double>(usage.ru_maxrss) / 1024.0,
        nav.agentCount(), g_counters.arrivals, g_counters.replans, g_counters.areaEnter, g_counters.areaExit,
        g_counters.jumps, g_counters.jumpsMissed, g_counters.corners);
    return bake.ok ? 0 : 1;
}
