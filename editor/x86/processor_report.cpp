// CPUID and XGETBV are instructions, not system calls: the check imports nothing.
#include <cpuid.h>

#include "editor/x86/processor_support.h"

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
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    // Zero without leaf 1, or without CPUID at all: then nothing is reported.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return report;
    report.leaf1Ecx = ecx;
    report.leaf1Edx = edx;
    if ((ecx & kCpuidEcxOsxsave) != 0) report.xcr0 = ReadXcr0();
    return report;
}
