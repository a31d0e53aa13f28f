// The unit tests' entry: one program per variant. A program whose variant this processor
// cannot run (VariantRunsHere) skips, saying so.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest.h>

#include <cstdio>

#include "curve/segment.h"
#include "editor/variant.h"
#include "support/vocabulary.h"

int main(int argc, char** argv) {
    if (!VariantRunsHere()) {
        std::printf(
            "SKIPPED: this processor cannot run the %d-lane evaluator, so its tests "
            "cannot run here.\n",
            kLanes);
        return kSkipExitCode;
    }
    std::printf("lane width: %d\n", kLanes);
    doctest::Context context(argc, argv);
    return context.run();
}
