#include "app/processor_refusal.h"

extern const InstructionSet kRequiredInstructionSet = InstructionSet::kAvx;
extern const char kProcessorRefusal[] =
    "This program needs a processor with AVX. Use curve-editor-sse2.exe instead.";
