// Whether a variant can run on the processor at hand, decided from what the processor
// reports about itself and what the variant needs, its row's CPUID bits and XCR0 state
// (cmake/variants.cmake). Plain code over plain values, so that every case can be tested on
// any machine. processor_report_x86.cpp reads the values.
#pragma once
#include <cstdint>

// The registers of a CPUID leaf, in the order in which a report keeps them.
enum class CpuidRegister : std::uint8_t { kEax, kEbx, kEcx, kEdx };

// Bits that one register of one CPUID leaf (subleaf 0) must have set.
struct CpuidBits {
    std::uint32_t leaf;
    CpuidRegister reg;
    std::uint32_t mask;
};

// The standard leaves that a report holds, 0 up to this; a variant that needs a bit of a
// later leaf fails to compile (VariantRunsOn in variant_check_x86.cpp.in).
constexpr std::uint32_t kReportedLeafCount = 8;

struct ProcessorReport {
    // eax, ebx, ecx and edx of standard leaves 0 to 7 (subleaf 0), zero beyond the highest
    // that the processor has (leaf 0's eax) and where it has no CPUID at all.
    std::uint32_t leaves[kReportedLeafCount][4];
    // Zero when OSXSAVE is clear: XGETBV then faults, so it is not read.
    std::uint64_t xcr0;
};

// CPUID leaf 1, ECX: the system has enabled XSAVE, and XGETBV reads XCR0.
constexpr std::uint32_t kCpuidEcxOsxsave = 1u << 27;

// What a variant needs: every one of its CPUID bits set, and every state component that it
// names in XCR0 saved by the system on a task switch, without which the wider registers'
// instructions fault.
struct ProcessorRequirement {
    const CpuidBits* cpuid;
    int cpuidCount;
    std::uint64_t xcr0;
};

constexpr bool CanRun(const ProcessorRequirement& need, const ProcessorReport& report) {
    for (int i = 0; i < need.cpuidCount; ++i) {
        const CpuidBits& bits = need.cpuid[i];
        if (bits.leaf >= kReportedLeafCount) return false;
        const std::uint32_t word = report.leaves[bits.leaf][static_cast<int>(bits.reg)];
        if ((word & bits.mask) != bits.mask) return false;
    }
    return (report.xcr0 & need.xcr0) == need.xcr0;
}

// Asks the processor (processor_report_x86.cpp).
ProcessorReport ReadProcessorReport();

// Whether the variant that a program links runs on a processor that reports this; defined
// once per variant (variant_check_x86.cpp.in), from what its row needs. VariantRunsHere
// (editor/variant.h) asks this processor.
bool VariantRunsOn(const ProcessorReport& report);
