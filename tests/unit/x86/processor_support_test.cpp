// Which processors each variant accepts, from the CPUID leaves and XCR0 as a processor and
// its system report them.
#include <doctest.h>

#include <cstdint>
#include <string>

#include "editor/x86/processor_support_x86.h"

namespace {

constexpr int kEcx = static_cast<int>(CpuidRegister::kEcx);
constexpr int kEdx = static_cast<int>(CpuidRegister::kEdx);
constexpr int kEbx = static_cast<int>(CpuidRegister::kEbx);

// The bits of the instruction sets that the cases below are about, as the processor
// manuals number them.
constexpr std::uint32_t kLeaf1EdxSse2 = 1u << 26;
constexpr std::uint32_t kLeaf1EcxAvx = 1u << 28;
constexpr std::uint32_t kLeaf7EbxAvx2 = 1u << 5;
constexpr std::uint32_t kLeaf7EbxAvx512f = 1u << 16;
// What a processor with AVX-512 reports in leaf 7: AVX2 as well, which the compiler may use
// wherever it may use AVX-512.
constexpr std::uint32_t kAvx512Leaf7 = kLeaf7EbxAvx2 | kLeaf7EbxAvx512f;
constexpr std::uint32_t kAvxBits = kLeaf1EcxAvx | kCpuidEcxOsxsave;
constexpr std::uint64_t kSavedAvxState = 0x1 | 0x2 | 0x4;           // x87, SSE, AVX
constexpr std::uint64_t kSavedAvx512State = kSavedAvxState | 0xE0;  // opmask, ZMM halves

// A report of leaf 1's ECX and EDX, leaf 7's EBX and XCR0, with leaf 0 saying that the
// processor has leaves up to 7 (or up to 1 where leaf 7 is zero).
ProcessorReport Report(std::uint32_t leaf1Ecx, std::uint32_t leaf1Edx, std::uint32_t leaf7Ebx,
                       std::uint64_t xcr0) {
    ProcessorReport report = {};
    report.leaves[0][0] = leaf7Ebx != 0 ? 7 : 1;
    report.leaves[1][kEcx] = leaf1Ecx;
    report.leaves[1][kEdx] = leaf1Edx;
    report.leaves[7][kEbx] = leaf7Ebx;
    report.xcr0 = xcr0;
    return report;
}

ProcessorReport EveryBit() {
    ProcessorReport report;
    for (auto& leaf : report.leaves) {
        for (std::uint32_t& word : leaf) word = ~0u;
    }
    report.xcr0 = ~std::uint64_t{0};
    return report;
}

// What three instruction sets need, written here as the manuals state it, apart from the
// rows of cmake/variants.cmake.
constexpr CpuidBits kSse2Bits[] = {{1, CpuidRegister::kEdx, kLeaf1EdxSse2}};
constexpr CpuidBits kAvxBitsNeeded[] = {{1, CpuidRegister::kEcx, kAvxBits}};
constexpr CpuidBits kAvx512Bits[] = {{1, CpuidRegister::kEcx, kAvxBits},
                                     {7, CpuidRegister::kEbx, kAvx512Leaf7}};
constexpr ProcessorRequirement kSse2 = {kSse2Bits, 1, 0};
constexpr ProcessorRequirement kAvx = {kAvxBitsNeeded, 1, 0x6};
constexpr ProcessorRequirement kAvx512 = {kAvx512Bits, 2, 0xE6};

struct ProcessorCase {
    std::string name;  // text in CAPTURE, unlike a const char*
    ProcessorReport report;
    // The compiler's names (__builtin_cpu_supports) of what this processor runs, between
    // spaces; "*" for everything.
    std::string runs;
};

const ProcessorCase kProcessorCases[] = {
    {"AVX present, its state saved by the system",
     Report(kAvxBits, kLeaf1EdxSse2, 0, kSavedAvxState), " sse2 avx "},
    {"AVX-512 state enabled as well, but no AVX-512 bit",
     Report(kAvxBits, kLeaf1EdxSse2, 0, kSavedAvx512State), " sse2 avx "},
    {"AVX-512 with its state saved",
     Report(kAvxBits, kLeaf1EdxSse2, kAvx512Leaf7, kSavedAvx512State), " sse2 avx avx512f "},
    {"AVX-512 bit, but the system saves the AVX state alone",
     Report(kAvxBits, kLeaf1EdxSse2, kAvx512Leaf7, kSavedAvxState), " sse2 avx "},
    {"AVX2 in leaf 7 and no AVX-512 (a Haswell)",
     Report(kAvxBits, kLeaf1EdxSse2, kLeaf7EbxAvx2, kSavedAvxState), " sse2 avx "},
    {"every bit set", EveryBit(), "*"},
    {"SSE2 and nothing newer (a Core 2)", Report(0x0000E3BD, 0xBFEBFBFF, 0, 0), " sse2 "},
    {"AVX bit without OSXSAVE: the system does not enable AVX state",
     Report(kLeaf1EcxAvx, kLeaf1EdxSse2, 0, 0), " sse2 "},
    {"OSXSAVE without the AVX state enabled in XCR0", Report(kAvxBits, kLeaf1EdxSse2, 0, 0x1 | 0x2),
     " sse2 "},
    {"AVX state in XCR0 but not the SSE state", Report(kAvxBits, kLeaf1EdxSse2, 0, 0x1 | 0x4),
     " sse2 "},
    {"OSXSAVE and AVX state but no AVX bit",
     Report(kCpuidEcxOsxsave, kLeaf1EdxSse2, 0, kSavedAvxState), " sse2 "},
    {"SSE2 missing", Report(0, ~kLeaf1EdxSse2, 0, 0), " "},
    {"no leaf reported at all", ProcessorReport{}, " "},
};

bool Runs(const ProcessorCase& processor, const std::string& feature) {
    return processor.runs == "*" || processor.runs.find(" " + feature + " ") != std::string::npos;
}

}  // namespace

TEST_CASE("a requirement is met only where every bit and every saved state it names is there") {
    for (const ProcessorCase& processor : kProcessorCases) {
        CAPTURE(processor.name);
        CHECK(CanRun(kSse2, processor.report) == Runs(processor, "sse2"));
        CHECK(CanRun(kAvx, processor.report) == Runs(processor, "avx"));
        CHECK(CanRun(kAvx512, processor.report) == Runs(processor, "avx512f"));
    }
}

TEST_CASE("a requirement of a leaf beyond the report is never met") {
    constexpr CpuidBits kLateBits[] = {{kReportedLeafCount, CpuidRegister::kEax, 1}};
    CHECK_FALSE(CanRun({kLateBits, 1, 0}, EveryBit()));
}

// Each test program links one variant's check, as the programs do, and holds it to the
// column of the table that its row's compiler name picks.
TEST_CASE("this program's variant runs only where what its row needs is there") {
    for (const ProcessorCase& processor : kProcessorCases) {
        CAPTURE(processor.name);
        CHECK(VariantRunsOn(processor.report) == Runs(processor, EDITOR_CPU_FEATURE));
    }
}

// The compiler's own run-time detection asks the same questions, XGETBV included.
TEST_CASE("the report read on this machine gives the compiler's own answer") {
    const ProcessorReport report = ReadProcessorReport();
    CHECK(CanRun(kSse2, report) == (__builtin_cpu_supports("sse2") != 0));
    CHECK(CanRun(kAvx, report) == (__builtin_cpu_supports("avx") != 0));
    CHECK(CanRun(kAvx512, report) == (__builtin_cpu_supports("avx512f") != 0));
    CHECK(VariantRunsOn(report) == (__builtin_cpu_supports(EDITOR_CPU_FEATURE) != 0));
    CHECK(report.leaves[0][0] >= 1);
    if ((report.leaves[1][kEcx] & kCpuidEcxOsxsave) == 0) CHECK(report.xcr0 == 0);
}
