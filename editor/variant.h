// Whether the processor at hand runs the variant that a program links: its evaluator's
// instruction set may be missing, or the system may not save its registers. The programs
// refuse to start where it does not; the tests, tools and benchmarks skip. Defined per
// processor family that can lack an instruction set (editor/<isa>/variant_check.cpp), from
// what the variant needs (editor/<isa>/requirement.h).
#pragma once

bool VariantRunsHere();
