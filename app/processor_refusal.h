// The check each program makes before anything else (processor_refusal.cpp).
#pragma once
#include "editor/x86/processor_support.h"

// One pair per program (requirement_<lanes>.cpp): what its evaluator needs, and the
// message shown where the processor lacks it.
extern const InstructionSet kRequiredInstructionSet;
extern const char kProcessorRefusal[];

// Returns only where the program can run. Elsewhere it shows the message in an error box
// and ends the process with exit code 1, with no window class or window made.
void RefuseUnsupportedProcessor();
