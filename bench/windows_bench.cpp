// The measuring program for the shipped code generation, run under Wine. Google
// Benchmark is not at hand for mingw, so a plain loop times each workload: enough calls
// to fill one repetition, and the fastest of several repetitions. The repetitions of all
// workloads take turns, so that a slow spell of a shared machine touches all of them.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_program.h"
#include "bench/workloads.h"

namespace {

constexpr double kRepetitionSeconds = 0.002;
constexpr int kRepetitions = 50;

double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Each call after the workload's set-up, which the clock leaves out.
double SecondsAfterSetUp(const Workload& workload, long calls) {
    double seconds = 0;
    for (long i = 0; i < calls; ++i) {
        workload.setUp();
        asm volatile("" ::: "memory");
        const double start = Now();
        workload.run();
        asm volatile("" ::: "memory");
        seconds += Now() - start;
    }
    return seconds / static_cast<double>(calls);
}

// One untimed call first: the workload before may have left the frame out of the caches,
// and each repetition should find it as the workload itself leaves it.
double SecondsPerCall(const Workload& workload, long calls) {
    workload.prepare();
    if (workload.setUp != nullptr) workload.setUp();
    workload.run();
    if (workload.setUp != nullptr) return SecondsAfterSetUp(workload, calls);
    const double start = Now();
    for (long i = 0; i < calls; ++i) {
        workload.run();
        asm volatile("" ::: "memory");
    }
    return (Now() - start) / static_cast<double>(calls);
}

// Doubles the calls until they last one repetition.
long CallsPerRepetition(const Workload& workload) {
    long calls = 1;
    while (SecondsPerCall(workload, calls) * static_cast<double>(calls) < kRepetitionSeconds) {
        calls *= 2;
    }
    return calls;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = FiguresPath(argc, argv);
    if (!LinkedEvaluatorRuns()) return SkipMeasuring(path);
    FigureSet set = StartFigures();

    std::vector<Workload> workloads = PortableFloorFills();
    for (const Workload& workload : CoreWorkloads()) workloads.push_back(workload);
    std::vector<long> calls;
    std::vector<double> fastest;
    for (const Workload& workload : workloads) {
        calls.push_back(CallsPerRepetition(workload));
        fastest.push_back(SecondsPerCall(workload, calls.back()));
    }
    for (int repetition = 1; repetition < kRepetitions; ++repetition) {
        for (size_t i = 0; i < workloads.size(); ++i) {
            const double seconds = SecondsPerCall(workloads[i], calls[i]);
            if (seconds < fastest[i]) fastest[i] = seconds;
        }
    }
    for (size_t i = 0; i < workloads.size(); ++i) {
        std::printf("%-24s %12.3f us  (%ld calls a repetition)\n", workloads[i].key,
                    fastest[i] * 1e6, calls[i]);
        AddFigure(set, workloads[i], fastest[i]);
    }
    return FinishFigures(path, set);
}
