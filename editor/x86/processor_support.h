// Whether a program can run on the processor at hand, decided from what the processor
// reports about itself. Plain code over plain values, so that every case can be tested on
// any machine. processor_report.cpp reads the values.
#pragma once
#include <cstdint>

// CPUID leaf 1's feature words and, where the system allows reading it, XCR0.
struct ProcessorReport {
    std::uint32_t leaf1Ecx;
    std::uint32_t leaf1Edx;
    // Zero when OSXSAVE is clear: XGETBV then faults, so it is not read.
    std::uint64_t xcr0;
};

constexpr std::uint32_t kCpuidEdxSse2 = 1u << 26;
constexpr std::uint32_t kCpuidEcxOsxsave = 1u << 27;
constexpr std::uint32_t kCpuidEcxAvx = 1u << 28;
constexpr std::uint64_t kXcr0SseState = 1u << 1;
constexpr std::uint64_t kXcr0AvxState = 1u << 2;

enum class InstructionSet { kSse2, kAvx };

// AVX needs more than the processor's AVX bit: the system must save the wider registers
// on a task switch (OSXSAVE set, and the SSE and AVX state enabled in XCR0), or AVX
// instructions fault.
bool CanRun(InstructionSet instructionSet, const ProcessorReport& report);

// Asks the processor (processor_report.cpp).
ProcessorReport ReadProcessorReport();

// Whether the variant that a program links runs on a processor that reports this; defined
// once per variant (variant_check.cpp), from what the variant needs
// (editor/<isa>/requirement.h). VariantRunsHere (editor/variant.h) asks this processor.
bool VariantRunsOn(const ProcessorReport& report);
