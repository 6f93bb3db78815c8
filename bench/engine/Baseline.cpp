/*
 * Defines the idle object out of its callers' sight; its memory clobber keeps Update from being an
 * empty body.
 */
#include "bench/engine/Baseline.h"

#include <benchmark/benchmark.h>

namespace {
struct Idle : Updatable {
    void Update() override { benchmark::ClobberMemory(); }
};
}  // namespace

std::unique_ptr<Updatable> MakeIdleUpdatable() {
    return std::make_unique<Idle>();
}
