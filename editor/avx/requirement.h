// What the AVX variant needs of the processor and its system.
#pragma once
#include "editor/x86/processor_support.h"

constexpr InstructionSet kRequiredInstructionSet = InstructionSet::kAvx;
