// The x86 fills of the native benchmarks alone: the 256-bit store loop needs AVX, which
// the Windows programs use nowhere but in the 8-lane evaluator.
#include "bench/avx/floor_fills_avx.h"
#include "bench/floor_fills.h"

std::vector<Workload> FamilyNativeFloorFills() {
    if (!__builtin_cpu_supports("avx")) return {};
    return {{"fill.avx_stores", "AVX store loop", [] {}, FillAvxStores, nullptr}};
}
