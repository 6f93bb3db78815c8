// The main of every benchmark program. It runs the benchmarks the command line chooses, as
// Google Benchmark's own main does, and exits 1 when any of them stopped with an error: a
// benchmark whose setup found nothing to measure must not pass for a fast one. The assets are
// the source tree's unless $TARNFELL_ASSETS names others, wherever the program is run from.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/Paths.h"

namespace {

// Shows what the usual reporter shows, and counts the runs that ended in an error.
class FailureCounter final : public benchmark::BenchmarkReporter {
  public:
    FailureCounter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) {
                std::fprintf(stderr, "benchmark %s failed: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                ++failed;
            }
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }
    int failed = 0;

  private:
    std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};

}  // namespace

int main(int argc, char** argv) {
    if (const char* assets = std::getenv("TARNFELL_ASSETS"); !assets || !*assets)
        Engine::Paths::SetAssets(TARNFELL_SOURCE_DIR "/assets");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    FailureCounter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed == 0 ? 0 : 1;
}
