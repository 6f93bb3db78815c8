// Per-frame cost of the engine itself: components that do nothing, waiting routines, and
// looking components up by type.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Frame.h"
#include "bench/engine/Baseline.h"
#include "platform/engine/Engine.h"

using namespace Engine;

namespace {

// The baseline: a plain loop of virtual calls over the same number of objects. The objects'
// type lives in another file, so each call is a real virtual call.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(MakeIdleUpdatable());
    for (auto _ : state)
        for (auto& o : objects) {
            Updatable* u = o.get();
            // Makes the compiler assume the pointer may have changed, so it cannot carry over what
            // it knew of the object from the last pass.
            benchmark::DoNotOptimize(u);
            u->Update();
        }
    // Counts one item per virtual call, so the items-per-second figure compares directly with that
    // of BM_EngineFrame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000);

struct IdleBehaviour : Behaviour {
    // Shared by all instances, so one number tells how many updates ran in the whole scene.
    static inline long updates = 0;
    void Update() override {
        ++updates;
        // Forces the new count out to memory, which keeps the compiler from merging or dropping
        // increments.
        benchmark::ClobberMemory();
    }
};

void BM_EngineFrame(benchmark::State& state) {
    App::HeadlessRuntime rt;
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("idle")->AddComponent<IdleBehaviour>();
    // One frame outside the timed loop takes the first frame's one-off work. The counter is zeroed
    // after it, or the check below would be one frame too high.
    rt.Step(1.f / 60);
    IdleBehaviour::updates = 0;
    for (auto _ : state)
        rt.Step(1.f / 60);
    // Exactly one update per object and frame is expected: 1000 objects over 500 iterations must
    // give 500000.
    if (IdleBehaviour::updates != state.iterations() * state.range(0))
        return state.SkipWithError("the frames did not update every object");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["objects"] = static_cast<double>(state.range(0));
}
// With 0 objects the run gives the cost of an empty frame, to set against the larger counts.
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1000)->Arg(10000);

struct Waiter : Behaviour {
    static inline long resumed = 0;
    // Never finishes: each resume adds one to the count and then suspends again until the next
    // frame, so the routines stay waiting for the whole run.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            ++resumed;
        }
    }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    App::HeadlessRuntime rt;
    for (int i = 0; i < state.range(0); ++i) {
        auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    // Brings every routine to a steady wait before counting starts, so each timed frame should
    // resume each one exactly once.
    rt.Step(1.f / 60);
    Waiter::resumed = 0;
    for (auto _ : state)
        rt.Step(1.f / 60);
    if (Waiter::resumed != state.iterations() * state.range(0))
        return state.SkipWithError("the frames did not resume every routine");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["routines"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(1000);

// Looking up a component by type on an object of several: the engine's search (compiled once,
// handed a cast) beside the same loop written in place, as a baseline.
struct Filler : Behaviour {};
struct Wanted : Behaviour {};

// Wanted is added after all the fillers, so a search in the order of adding has to reject every
// filler first: with 8 fillers, eight failed matches before the hit.
GameObject* ObjectWithWantedLast(int fillers) {
    GameObject* go = GameObject::Create("lookup");
    for (int i = 0; i < fillers; ++i)
        go->AddComponent<Filler>();
    go->AddComponent<Wanted>();
    return go;
}

void BM_GetComponent(benchmark::State& state) {
    Runtime rt;
    GameObject* go = ObjectWithWantedLast(static_cast<int>(state.range(0)));
    // The lookup starts from a sibling component, not from the object. This needs at least one
    // filler, which both registered arguments provide.
    const Component* from = go->GetComponent<Filler>();
    long found = 0;
    for (auto _ : state) {
        Wanted* w = from->GetComponent<Wanted>();
        benchmark::DoNotOptimize(w);
        // Adds 1 per successful lookup, so the total must equal the iteration count.
        found += w != nullptr;
    }
    if (found != state.iterations()) return state.SkipWithError("the lookups missed the component");
    state.SetItemsProcessed(state.iterations());
    state.counters["components"] = static_cast<double>(go->Components().size());
}
BENCHMARK(BM_GetComponent)->Arg(1)->Arg(8);

void BM_GetComponentInPlaceLoop(benchmark::State& state) {
    Runtime rt;
    GameObject* go = ObjectWithWantedLast(static_cast<int>(state.range(0)));
    long found = 0;
    for (auto _ : state) {
        Wanted* w = nullptr;
        // The cast result is assigned in the condition, so w is non-null only when the loop
        // stopped at a match; a failed last cast leaves it null.
        for (auto& c : go->Components())
            if ((w = dynamic_cast<Wanted*>(c.get()))) break;
        benchmark::DoNotOptimize(w);
        found += w != nullptr;
    }
    if (found != state.iterations()) return state.SkipWithError("the lookups missed the component");
    state.SetItemsProcessed(state.iterations());
    state.counters["components"] = static_cast<double>(go->Components().size());
}
BENCHMARK(BM_GetComponentInPlaceLoop)->Arg(1)->Arg(8);

}  // namespace
