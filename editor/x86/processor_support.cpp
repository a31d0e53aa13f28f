#include "editor/x86/processor_support.h"

bool CanRun(InstructionSet instructionSet, const ProcessorReport& report) {
    switch (instructionSet) {
        case InstructionSet::kSse2:
            return (report.leaf1Edx & kCpuidEdxSse2) != 0;
        case InstructionSet::kAvx: {
            const std::uint32_t avxBits = kCpuidEcxAvx | kCpuidEcxOsxsave;
            const std::uint64_t savedState = kXcr0SseState | kXcr0AvxState;
            return (report.leaf1Ecx & avxBits) == avxBits &&
                   (report.xcr0 & savedState) == savedState;
        }
    }
    return false;
}
