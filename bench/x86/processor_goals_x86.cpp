// The x86 processor from cpuid: its brand string, family and model, and the goals of the
// AMD processors measured.
#include <cpuid.h>

#include <cstring>

#include "bench/processor_goals.h"

Processor ReadProcessor() {
    Processor processor;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        const unsigned baseFamily = (eax >> 8) & 0xF;
        processor.family = baseFamily + (baseFamily == 0xF ? (eax >> 20) & 0xFF : 0);
        processor.model = ((eax >> 4) & 0xF) | (baseFamily >= 0x6 ? ((eax >> 16) & 0xF) << 4 : 0);
    }
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned words[4] = {};
        if (!__get_cpuid(0x80000002 + leaf, &words[0], &words[1], &words[2], &words[3])) break;
        std::memcpy(brand + 16 * leaf, words, sizeof words);
    }
    processor.name = brand;
    processor.name.erase(0, processor.name.find_first_not_of(' '));
    processor.name.erase(processor.name.find_last_not_of(' ') + 1);
    return processor;
}

// Families 0x15 to 0x19 are AMD's alone.
const std::vector<ProcessorGoals>& KnownProcessorGoals() {
    static const std::vector<ProcessorGoals> goals = {
        {"Zen 1", 0x17, {0x01, 0x08, 0x11, 0x18}, 1.25, 2.6, 1.0},
        {"Zen 2", 0x17, {0x31, 0x60, 0x68, 0x71, 0x90, 0xA0}, 1.50, 4.5, 1.6},
        {"Zen 3", 0x19, {0x01, 0x08, 0x21, 0x44, 0x50}, 1.05, 5.0, 1.6},
    };
    return goals;
}

// AMD's processors before Zen 2 (families 0x15 and 0x16, and Zen 1 and Zen+, family 0x17
// below model 0x30) run a 256-bit operation as two 128-bit halves.
bool SplitsWideOperations(const Processor& processor) {
    return processor.family == 0x15 || processor.family == 0x16 ||
           (processor.family == 0x17 && processor.model < 0x30);
}

const char* ProcessorGoalsNote() {
    return "Zen 1 runs a 256-bit operation as two 128-bit halves, and on Zen 1 and Zen 2\n"
           "  rep stosd, the clear, is slower than the fastest fill.";
}
