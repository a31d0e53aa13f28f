// Built once per variant, with the variant's editor/<isa>/ folder on the include path. No
// requirement.h lies beside this file, so the include below finds the variant's.
#include "editor/variant.h"
#include "editor/x86/processor_support.h"
// kRequiredInstructionSet: from editor/avx/ or editor/sse2/, as CMake chooses.
#include "requirement.h"

bool VariantRunsOn(const ProcessorReport& report) {
    return CanRun(kRequiredInstructionSet, report);
}

bool VariantRunsHere() { return VariantRunsOn(ReadProcessorReport()); }
