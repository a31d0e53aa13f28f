#include "tests/fuzz/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// More than the longest input of the bounded run can hold (at least one byte per step).
constexpr int kMaxTracedSteps = 4096;

Step tracedSteps[kMaxTracedSteps];
int tracedStepCount = 0;

void PrintTrace() {
    std::fprintf(stderr, "Steps of this input, the last one failed:\n");
    std::fprintf(stderr, "ResetEditor();\nRenderScene();\n");
    const int shown = tracedStepCount < kMaxTracedSteps ? tracedStepCount : kMaxTracedSteps;
    for (int i = 0; i < shown; ++i) PrintStep(stderr, tracedSteps[i]);
    if (shown < tracedStepCount) {
        std::fprintf(stderr, "// and %d steps more\n", tracedStepCount - shown);
    }
}

}  // namespace

void BeginTrace() { tracedStepCount = 0; }

void RecordStep(const Step& step) {
    if (tracedStepCount < kMaxTracedSteps) tracedSteps[tracedStepCount] = step;
    ++tracedStepCount;
}

void Fail(const char* format, ...) {
    std::fprintf(stderr, "\nCHECK FAILED: ");
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "\n");
    PrintTrace();
    std::abort();
}
