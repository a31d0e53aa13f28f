#include "app/processor_refusal.h"

extern const InstructionSet kRequiredInstructionSet = InstructionSet::kSse2;
extern const char kProcessorRefusal[] = "This program needs a processor with SSE2.";
