// Plain fills of the whole frame buffer with the background value, written in the usual
// ways, so that the clear can be measured against the fastest of them on this machine.
// Each fill writes every pixel of frameBuffer with kBackgroundColour.
#pragma once

#include <vector>

#include "bench/workloads.h"

// Portable C++, in every measuring program (floor_fills_portable.cpp).
void FillStdFill();

// Only in the native benchmarks: glibc's wmemset fills 32-bit units (floor_fills_native.cpp).
void FillWmemset();

// The fills written for the family's instruction set, in bench/<isa>/; none for a family
// without that folder (no_family_fills.cpp). Those of every measuring program:
std::vector<Workload> FamilyFloorFills();
// and, natively, those that need more than the family's own flags, each where the
// processor has what it needs.
std::vector<Workload> FamilyNativeFloorFills();
