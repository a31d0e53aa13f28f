// Fuzzes the editor's core with sequences of input messages, animation steps, scene
// passes and direct drawing calls with any arguments, as a hostile process posting the
// window messages could, or a caller breaking the drawing routines' preconditions. After
// every step the frame buffer's neighbours are untouched and every control point is
// inside the frame. The input format is described in README.md beside this file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/variant.h"
#include "support/vocabulary.h"
#include "tests/fuzz/byte_reader.h"
#include "tests/fuzz/invariants.h"
#include "tests/fuzz/run_step.h"
#include "tests/fuzz/step.h"
#include "tests/fuzz/trace.h"
#include "tests/support/editor_reset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!VariantRunsHere()) {
        std::printf(
            "SKIPPED: this processor cannot run the %d-lane core, so it cannot be "
            "fuzzed here.\n",
            kLanes);
        std::exit(kSkipExitCode);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As in the program: a frame is drawn before the first message can read it.
    ResetEditor();
    RenderScene();
    BeginTrace();
    CheckInvariants();
    ByteReader reader(data, size);
    while (!reader.AtEnd()) {
        const Step step = ResolveStep(DecodeStep(reader));
        RecordStep(step);
        RunStep(step);
        CheckInvariants();
    }
    return 0;
}
