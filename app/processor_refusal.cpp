// The first thing each program does: on a processor that lacks its instruction set it says
// so and ends, before anything could fault on an instruction the processor does not have.
#include "app/processor_refusal.h"

#include "app/shell.h"
#include "editor/variant.h"

namespace {

constexpr UINT kRefusedExitCode = 1;

}  // namespace

void RefuseUnsupportedProcessor() {
    if (VariantRunsHere()) return;
    MessageBoxA(nullptr, kProcessorRefusal, nullptr, MB_ICONERROR);
    ExitProcess(kRefusedExitCode);
}
