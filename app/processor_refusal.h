// The check each program makes before anything else (processor_refusal.cpp).
#pragma once

// The message shown where the processor lacks what the program's variant needs; one per
// program, from its row in cmake/variants.cmake.
extern const char kProcessorRefusal[];

// Returns only where the program can run (VariantRunsHere). Elsewhere it shows the message
// in an error box and ends the process with exit code 1, with no window class or window
// made.
void RefuseUnsupportedProcessor();
