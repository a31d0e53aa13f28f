// The unit tests' entry: one program per lane width. The 8-lane program needs AVX and
// skips, saying so, on a processor without it.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include <cstdio>

#include "curve/segment.h"
#include "tests/support/vocabulary.h"

int main(int argc, char** argv) {
    if (kLanes == 8 && !__builtin_cpu_supports("avx")) {
        std::puts("SKIPPED: this processor has no AVX, so the 8-lane tests cannot run here.");
        return kSkipExitCode;
    }
    std::printf("lane width: %d\n", kLanes);
    doctest::Context context(argc, argv);
    return context.run();
}
