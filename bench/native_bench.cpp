// The native measuring program: Google Benchmark times each workload, and a reporter
// keeps the fastest repetition of each for the figures file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/floor_fills.h"
#include "bench/workloads.h"

namespace {

class FastestRunCollector : public benchmark::ConsoleReporter {
   public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) {
                continue;
            }
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto found = fastest_.emplace(run.run_name.function_name, seconds).first;
            if (seconds < found->second) found->second = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Zero when the workload was filtered out or its runs were not shown to this reporter.
    double FastestSeconds(const std::string& name) const {
        const auto found = fastest_.find(name);
        return found == fastest_.end() ? 0.0 : found->second;
    }

   private:
    std::map<std::string, double> fastest_;
};

std::vector<Workload> NativeFloorFills() {
    std::vector<Workload> fills = PortableFloorFills();
    fills.push_back({"fill.wmemset", "wmemset", [] {}, FillWmemset, nullptr});
    for (const Workload& fill : FamilyNativeFloorFills()) fills.push_back(fill);
    return fills;
}

// One untimed call first: the workload before may have left the frame out of the caches,
// and each repetition should find it as the workload itself leaves it.
void Measure(benchmark::State& state, Workload workload) {
    workload.prepare();
    workload.run();
    for (auto _ : state) {
        workload.run();
        benchmark::ClobberMemory();
    }
}

// The same with the workload's set-up before every call, outside the span that the clock
// times around the call.
void MeasureAfterSetUp(benchmark::State& state, Workload workload) {
    workload.prepare();
    workload.setUp();
    workload.run();
    for (auto _ : state) {
        workload.setUp();
        benchmark::ClobberMemory();
        const auto start = std::chrono::steady_clock::now();
        workload.run();
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::string path = FiguresPath(argc, argv);
    if (!LinkedEvaluatorRuns()) return SkipMeasuring(path);
    FigureSet set = StartFigures();

    std::vector<Workload> workloads = NativeFloorFills();
    for (const Workload& workload : CoreWorkloads()) workloads.push_back(workload);
    for (const Workload& workload : workloads) {
        if (workload.setUp == nullptr) {
            benchmark::RegisterBenchmark(workload.key, Measure, workload)
                ->Unit(benchmark::kMicrosecond);
        } else {
            benchmark::RegisterBenchmark(workload.key, MeasureAfterSetUp, workload)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime();
        }
    }
    FastestRunCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    for (const Workload& workload : workloads) {
        const double seconds = collector.FastestSeconds(workload.key);
        if (seconds > 0) AddFigure(set, workload, seconds);
    }
    return FinishFigures(path, set);
}
