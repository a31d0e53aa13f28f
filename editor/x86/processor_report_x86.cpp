// CPUID and XGETBV are instructions, not system calls: the check imports nothing.
#include <cpuid.h>

#include "editor/x86/processor_support_x86.h"

namespace {

// XGETBV with ECX = 0 reads XCR0. Written as an instruction, since the compiler's own
// intrinsic needs the whole file built for XSAVE.
std::uint64_t ReadXcr0() {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

ProcessorReport ReadProcessorReport() {
    ProcessorReport report = {};
    // Zero without CPUID, or with leaf 0 alone: then nothing is reported.
    const unsigned highest = __get_cpuid_max(0, nullptr);
    if (highest == 0) return report;
    for (unsigned leaf = 0; leaf <= highest && leaf < kReportedLeafCount; ++leaf) {
        std::uint32_t* words = report.leaves[leaf];
        __cpuid_count(leaf, 0, words[0], words[1], words[2], words[3]);
    }
    if ((report.leaves[1][static_cast<int>(CpuidRegister::kEcx)] & kCpuidEcxOsxsave) != 0) {
        report.xcr0 = ReadXcr0();
    }
    return report;
}
