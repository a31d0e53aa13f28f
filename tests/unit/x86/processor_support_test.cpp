// Which processors each program accepts, from CPUID leaf 1 and XCR0 as a processor and its
// system report them.
#include "editor/x86/processor_support.h"

#include <doctest.h>

#include <cstdint>
#include <string>

#include "curve/segment.h"

namespace {

constexpr std::uint32_t kAvxBits = kCpuidEcxAvx | kCpuidEcxOsxsave;
constexpr std::uint64_t kSavedState = 0x1 | kXcr0SseState | kXcr0AvxState;  // x87, SSE, AVX

struct ProcessorCase {
    std::string name;  // text in CAPTURE, unlike a const char*
    ProcessorReport report;
    bool runsSse2;
    bool runsAvx;
};

const ProcessorCase kProcessorCases[] = {
    {"AVX present, its state saved by the system",
     {kAvxBits, kCpuidEdxSse2, kSavedState},
     true,
     true},
    {"AVX-512 state enabled as well", {kAvxBits, kCpuidEdxSse2, 0xE7}, true, true},
    {"every bit set", {~0u, ~0u, ~std::uint64_t{0}}, true, true},
    {"SSE2 and nothing newer (a Core 2)", {0x0000E3BD, 0xBFEBFBFF, 0}, true, false},
    {"AVX bit without OSXSAVE: the system does not enable AVX state",
     {kCpuidEcxAvx, kCpuidEdxSse2, 0},
     true,
     false},
    {"OSXSAVE without the AVX state enabled in XCR0",
     {kAvxBits, kCpuidEdxSse2, 0x1 | kXcr0SseState},
     true,
     false},
    {"AVX state in XCR0 but not the SSE state",
     {kAvxBits, kCpuidEdxSse2, 0x1 | kXcr0AvxState},
     true,
     false},
    {"OSXSAVE and AVX state but no AVX bit",
     {kCpuidEcxOsxsave, kCpuidEdxSse2, kSavedState},
     true,
     false},
    {"SSE2 missing", {0, ~kCpuidEdxSse2, 0}, false, false},
    {"no leaf 1 reported at all", {0, 0, 0}, false, false},
};

}  // namespace

TEST_CASE("each program runs only where the processor and its system support its instructions") {
    for (const ProcessorCase& processor : kProcessorCases) {
        CAPTURE(processor.name);
        CHECK(CanRun(InstructionSet::kSse2, processor.report) == processor.runsSse2);
        CHECK(CanRun(InstructionSet::kAvx, processor.report) == processor.runsAvx);
    }
}

// The 8-lane variant is the AVX one and the 4-lane variant the SSE2 one: each test program
// links one variant's check, as the programs do, and holds it to that instruction set's
// column of the table.
TEST_CASE("this program's variant runs only where its instruction set does") {
    for (const ProcessorCase& processor : kProcessorCases) {
        CAPTURE(processor.name);
        CHECK(VariantRunsOn(processor.report) ==
              (kLanes == 8 ? processor.runsAvx : processor.runsSse2));
    }
}

// The compiler's own run-time detection asks the same questions, XGETBV included.
TEST_CASE("the report read on this machine gives the compiler's own answer") {
    const ProcessorReport report = ReadProcessorReport();
    CHECK(CanRun(InstructionSet::kSse2, report) == (__builtin_cpu_supports("sse2") != 0));
    CHECK(CanRun(InstructionSet::kAvx, report) == (__builtin_cpu_supports("avx") != 0));
    if ((report.leaf1Ecx & kCpuidEcxOsxsave) == 0) CHECK(report.xcr0 == 0);
}
