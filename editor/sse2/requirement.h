// What the SSE2 variant needs of the processor: SSE2, which every x86 build assumes but a
// processor from before it lacks, so the check comes first.
#pragma once
#include "editor/x86/processor_support.h"

constexpr InstructionSet kRequiredInstructionSet = InstructionSet::kSse2;
