# The benchmarks' x86 parts, included by bench/CMakeLists.txt: the fills with SSE2 and
# rep stosd in every measuring program; natively also the 256-bit store loop, built with
# AVX and timed only where the processor has it; the processor from cpuid with the goals
# of the AMD processors measured.
set(BENCH_FAMILY_FILLS x86/floor_fills_x86.cpp)
set(BENCH_FAMILY_NATIVE_FILLS x86/native_floor_fills_x86.cpp avx/floor_fills_avx.cpp)
set_source_files_properties(avx/floor_fills_avx.cpp PROPERTIES COMPILE_OPTIONS -mavx)
set(BENCH_FAMILY_PROCESSOR x86/processor_goals_x86.cpp)
