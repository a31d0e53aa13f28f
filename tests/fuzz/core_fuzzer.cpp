// Fuzzes the editor's core with sequences of input messages, animation steps, scene
// passes and direct drawing calls with any arguments, as a hostile process posting the
// window messages could, or a caller breaking the drawing routines' preconditions. After
// every step the frame buffer's neighbours are untouched and every control point is
// inside the frame. The input format is described in README.md beside this file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/variant.h"
#include "support/vocabulary.h"
#include "tests/fuzz/byte_reader.h"
#include "tests/fuzz/frame_model.h"
#include "tests/fuzz/invariants.h"
#include "tests/fuzz/run_step.h"
#include "tests/fuzz/step.h"
#include "tests/fuzz/trace.h"
#include "tests/support/editor_reset.h"

namespace {

// libFuzzer ends a run that found something with 77, which is also what a test that cannot
// run here returns (kSkipExitCode), so a finding would read as a skip, to ctest and to
// anyone running the target by hand. The target asks for 1 ahead of the options it was
// given, so that one given later still wins; libFuzzer reads its options only after this
// initializer, which may change them.
void AskForFindingExitCode(int* argc, char*** argv) {
    static char exitCode[] = "-error_exitcode=1";
    static std::vector<char*> options;
    options.assign(*argv, *argv + *argc);
    options.insert(options.begin() + 1, exitCode);
    options.push_back(nullptr);
    *argc += 1;
    *argv = options.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!VariantRunsHere()) {
        std::printf(
            "SKIPPED: this processor cannot run the %d-lane core, so it cannot be "
            "fuzzed here.\n",
            kLanes);
        std::exit(kSkipExitCode);
    }
    AskForFindingExitCode(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // As in the program: a frame is drawn before the first message can read it.
    ResetEditor();
    RenderScene();
    TakeFrameIntoModel();
    BeginTrace();
    CheckInvariants();
    ByteReader reader(data, size);
    while (!reader.AtEnd()) {
        const Step step = ResolveStep(DecodeStep(reader));
        RecordStep(step);
        RunStep(step);
        CheckInvariants();
    }
    CheckFrameAgainstModel("a step that draws nothing wrote into the frame");
    return 0;
}
