// Built once per variant, with the variant's editor/<isa>/ folder on the include path.
#include "editor/variant.h"
#include "editor/x86/processor_support.h"
// kRequiredInstructionSet: from editor/avx/ or editor/x86/, as CMake chooses.
#include "requirement.h"

bool VariantRunsHere() { return CanRun(kRequiredInstructionSet, ReadProcessorReport()); }
