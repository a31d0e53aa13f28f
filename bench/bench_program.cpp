#include "bench/bench_program.h"

#include <cstdio>
#include <cstring>

#include "bench/bit_check.h"
#include "curve/segment.h"
#include "editor/variant.h"

std::string FiguresPath(int argc, char** argv) {
    const char kOption[] = "--figures=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0) {
            return argv[i] + sizeof kOption - 1;
        }
    }
    return "figures.txt";
}

bool LinkedEvaluatorRuns() { return VariantRunsHere(); }

int SkipMeasuring(const std::string& path) {
    FigureSet set;
    set.lanes = kLanes;
    set.skipped = true;
    set.skipReason = "this processor cannot run it";
    WriteFigures(path, set);
    std::printf("SKIPPED: this processor cannot run the %d-lane evaluator.\n", kLanes);
    return kSkipExitCode;
}

FigureSet StartFigures() {
    FigureSet set;
    set.lanes = kLanes;
    set.bitsIdentical = EvaluatorMatchesScalar();
    std::printf("%d-lane evaluator and scalar loop: %s\n", kLanes,
                set.bitsIdentical ? "the same bits" : "DIFFERENT BITS");
    std::fflush(stdout);
    return set;
}

void AddFigure(FigureSet& set, const Workload& workload, double seconds) {
    set.figures.push_back({workload.key, seconds, workload.label});
}

int FinishFigures(const std::string& path, const FigureSet& set) {
    if (!WriteFigures(path, set)) {
        std::printf("Cannot write the figures to %s\n", path.c_str());
        return 1;
    }
    std::printf("Figures written to %s\n", path.c_str());
    return set.bitsIdentical ? 0 : 1;
}
