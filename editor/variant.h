// Whether the processor at hand runs the variant that a program links: its evaluator's
// instruction set may be missing, or the system may not save its registers. The programs
// refuse to start where it does not; the tests, tools and benchmarks skip. Defined per
// variant of a processor family that can lack an instruction set, from what the variant's
// row in cmake/variants.cmake needs (editor/<isa>/variant_check_<isa>.cpp.in).
#pragma once

bool VariantRunsHere();
