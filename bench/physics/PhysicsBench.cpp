// Whole-frame cost of the engine with physics under the reference workload: a runner driven by
// the character mover along a ground box, N enemy capsules beside the course, and each frame one
// aim ray against the enemies plus one sphere-cast ground probe.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/Frame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"

using namespace Engine;

namespace {

// At 1/60 s a frame this is 50 simulated seconds, in which the runner covers about 250 units at
// speed 5.
constexpr int kFrames = 3000;
constexpr float kDt = 1.f / 60;

struct Runner : Behaviour {
    CharacterController* mover = nullptr;
    int enemyMask = 0;
    int groundMask = 0;
    float vy = 0;
    int aimHits = 0;
    int groundHits = 0;

    void Update() override {
        float dt = Time::deltaTime();
        // Speed changes before the move, so even a grounded runner is pushed down a little each
        // frame: 35/60 is about 0.58 units per second.
        vy += -35 * dt;
        mover->Move(Vector3(5, vy, 0) * dt);
        // Without this reset the fall speed would keep growing while the runner stands on the
        // ground. Upward speed is left alone.
        if (mover->isGrounded() && vy < 0) vy = 0;

        Vector3 p = transform()->position();
        RaycastHit hit;
        if (Physics::Raycast(p + Vector3(0, 0.6f, 0), Vector3(0.3f, 0, -1), hit, 100, enemyMask))
            ++aimHits;
        // The sphere starts with its underside 0.64 above the runner's origin and travels 1 down,
        // so it finds ground down to 0.36 below the origin.
        if (Physics::SphereCast(p + Vector3(0, 1, 0), 0.36f, Vector3(0, -1, 0), hit, 1, groundMask))
            ++groundHits;
    }
};

// The centre sits at half the height, 0.9 of 1.8, so the object's position is the point under the
// capsule's feet.
GameObject* Capsule(const char* name, Vector3 feet, int layer) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->localPosition = feet;
    auto* c = go->AddComponent<CapsuleCollider>();
    c->radius = 0.4f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    return go;
}

void BM_RunnerFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    double totalSeconds = 0;
    long frames = 0;
    int aimHits = 0, groundHits = 0;
    for (auto _ : state) {
        // Each iteration builds a fresh scene, so every run starts from the same state.
        App::HeadlessRuntime rt;
        const int groundLayer = LayerMask::NameToLayer("Ground");
        const int enemyLayer = LayerMask::NameToLayer("Enemy");
        // Without the layer table every mask is 0 and the casts hit nothing: no figure at all.
        if (groundLayer < 0 || enemyLayer < 0 || LayerMask::NameToLayer("Player") < 0)
            return state.SkipWithError("no layer table (Physics-Settings) in the assets");

        GameObject* ground = GameObject::Create("Ground");
        ground->layer = groundLayer;
        // The box is centred at -0.5 and 1 high, so its top is at y = 0. It spans x from -10 to
        // 390, well past the runner's 250 units.
        ground->transform()->localPosition = {190, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {400, 1, 20};

        for (int i = 0; i < enemies; ++i)
            Capsule("Enemy", {8 + 9.f * i, 0, -6}, enemyLayer);

        GameObject* runnerObject = GameObject::Create("Runner");
        runnerObject->layer = LayerMask::NameToLayer("Player");
        auto* mover = runnerObject->AddComponent<CharacterController>();
        mover->radius = 0.4f;
        mover->height = 1.8f;
        mover->center = {0, 0.9f, 0};
        auto* runner = runnerObject->AddComponent<Runner>();
        // Must be set before the first Step, because Update uses mover without checking it.
        runner->mover = mover;
        runner->enemyMask = LayerMask::GetMask("Enemy");
        runner->groundMask = LayerMask::GetMask("Ground");

        // The clock starts after the scene is built, so only the frames are timed.
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f)
            rt.Step(kDt);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        frames += kFrames;
        // Overwritten, not summed: the reported hits are those of the last iteration, while
        // seconds and frames add up over all of them.
        aimHits = runner->aimHits;
        groundHits = runner->groundHits;
    }
    if (aimHits == 0 || groundHits == 0)
        return state.SkipWithError("the aim ray or the ground probe hit nothing");
    state.counters["us_per_frame"] = totalSeconds * 1e6 / static_cast<double>(frames);
    // The enemies plus the ground box; the runner's own controller is not counted.
    state.counters["colliders"] = enemies + 1;
    state.counters["aim_hits"] = aimHits;
    state.counters["ground_hits"] = groundHits;
}
// Manual time is needed for the value given to SetIterationTime to be used; otherwise scene
// building would count too.
BENCHMARK(BM_RunnerFrame)
    ->Arg(40)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
