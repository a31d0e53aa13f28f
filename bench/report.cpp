// Reads the figures of the 4-lane and the 8-lane measuring programs and prints the
// processor, the times and the ratios, each against its goal. A missed goal is reported,
// not failed: timing on a shared machine is too noisy to gate on. Different bits fail the
// run. A ratio that no real run can give is shown as noise, and the goals that hold only
// on some processors are marked, so that a reader can tell the machine from a regression.
#include <cpuid.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/figures.h"

namespace {

constexpr double kClearOverFloorGoal = 1.05;
constexpr double kRenderExtraGoal = 0.25;
constexpr double kEightLaneOverScalarGoal = 5.0;
constexpr double kEightLaneOverFourLaneGoal = 1.6;

enum class Goal { kNone, kAtMost, kAtLeast };

struct Ratio {
    std::string name;
    double value;
    Goal goal;
    double bound;
    // Below it the ratio cannot be: a repetition timed in a quiet spell against others
    // in a busy one.
    double possibleFrom;
    // Whether the goal holds only where 256-bit operations run at full width.
    bool dependsOnProcessor;
};

constexpr double kAnyValue = -1e300;

// --- the processor -----------------------------------------------------------------------

struct Processor {
    std::string name;
    unsigned family = 0;
    unsigned model = 0;
    bool amd = false;
};

Processor ReadProcessor() {
    Processor processor;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) {
        char vendor[13] = {};
        std::memcpy(vendor, &ebx, 4);
        std::memcpy(vendor + 4, &edx, 4);
        std::memcpy(vendor + 8, &ecx, 4);
        processor.amd = std::strcmp(vendor, "AuthenticAMD") == 0;
    }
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

// AMD's processors before Zen 2 (families 0x15 and 0x16, and Zen 1 and Zen+, family 0x17
// below model 0x30) run a 256-bit operation as two 128-bit halves.
bool SplitsWideOperations(const Processor& processor) {
    if (!processor.amd) return false;
    return processor.family == 0x15 || processor.family == 0x16 ||
           (processor.family == 0x17 && processor.model < 0x30);
}

void PrintProcessor(const Processor& processor) {
    std::printf("Processor: %s (family 0x%X, model 0x%02X)%s\n\n",
                processor.name.empty() ? "unnamed" : processor.name.c_str(), processor.family,
                processor.model,
                SplitsWideOperations(processor) ? ", which splits 256-bit operations in two" : "");
}

// --- the ratios ---------------------------------------------------------------------------

std::string LaneName(const FigureSet& set) { return std::to_string(set.lanes) + "-lane"; }

// Zero when the program did not time this workload.
double Seconds(const FigureSet& set, const char* key) {
    const Figure* figure = set.Find(key);
    return figure == nullptr ? 0.0 : figure->seconds;
}

// The fastest of the floor candidates that the program timed.
const Figure* FastestFloor(const FigureSet& set) {
    const Figure* fastest = nullptr;
    for (const Figure& figure : set.figures) {
        if (figure.key.rfind("fill.", 0) != 0) continue;
        if (fastest == nullptr || figure.seconds < fastest->seconds) fastest = &figure;
    }
    return fastest;
}

void AddClearRatios(const FigureSet& set, std::vector<Ratio>& ratios) {
    const std::string program = ", " + LaneName(set) + " program";
    const double clear = Seconds(set, "clear_frame");
    const Figure* floor = FastestFloor(set);
    if (clear <= 0) return;
    if (floor != nullptr) {
        // The clear is one of the floor's candidates, so it cannot beat the fastest.
        ratios.push_back({"ClearFrame / floor (" + floor->label + ")" + program,
                          clear / floor->seconds, Goal::kAtMost, kClearOverFloorGoal, 1.0, true});
    }
    const double overlay = Seconds(set, "render_overlay");
    if (overlay > 0) {
        // The pass clears the frame first, so its share beyond the clear cannot be negative.
        ratios.push_back({"(RenderScene - clear) / clear, overlay on" + program,
                          (overlay - clear) / clear, Goal::kAtMost, kRenderExtraGoal, 0.0, false});
    }
    const double animating = Seconds(set, "render_animating");
    if (animating > 0) {
        ratios.push_back({"(RenderScene - clear) / clear, animating" + program,
                          (animating - clear) / clear, Goal::kNone, 0, 0.0, false});
    }
}

void AddEvaluationRatio(const FigureSet& set, std::vector<Ratio>& ratios) {
    const double lanes = Seconds(set, "evaluate_lanes");
    const double scalar = Seconds(set, "evaluate_scalar");
    if (lanes <= 0 || scalar <= 0) return;
    const bool eight = set.lanes == 8;
    ratios.push_back({LaneName(set) + " evaluation speed / scalar loop", scalar / lanes,
                      eight ? Goal::kAtLeast : Goal::kNone, eight ? kEightLaneOverScalarGoal : 0,
                      kAnyValue, eight});
}

// Each width's speed over the scalar loop timed in the same process, so that a process
// that ran at another clock or with its frame elsewhere in the caches does not tilt the
// comparison of the two programs.
void AddLaneWidthRatio(const std::vector<FigureSet>& sets, std::vector<Ratio>& ratios) {
    double four = 0, eight = 0;
    for (const FigureSet& set : sets) {
        const double lanes = Seconds(set, "evaluate_lanes");
        const double speed = lanes > 0 ? Seconds(set, "evaluate_scalar") / lanes : 0;
        if (set.lanes == 4) four = speed;
        if (set.lanes == 8) eight = speed;
    }
    if (four <= 0 || eight <= 0) return;
    ratios.push_back({"8-lane / 4-lane evaluation speed, each over its scalar loop", eight / four,
                      Goal::kAtLeast, kEightLaneOverFourLaneGoal, kAnyValue, true});
}

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    for (const std::string& known : keys) {
        if (known == key) return true;
    }
    return false;
}

void PrintTimes(const std::vector<FigureSet>& sets) {
    std::printf("Time per call in microseconds, fastest repetition:\n%-34s", "");
    for (const FigureSet& set : sets) std::printf("%16s", (LaneName(set) + " program").c_str());
    std::printf("\n");
    // One row per workload, in the order in which the programs timed them.
    std::vector<std::string> keys;
    for (const FigureSet& set : sets) {
        for (const Figure& figure : set.figures) {
            if (Contains(keys, figure.key)) continue;
            keys.push_back(figure.key);
            std::printf("  %-32s", figure.label.c_str());
            for (const FigureSet& column : sets) {
                const Figure* cell = column.Find(figure.key);
                if (cell == nullptr) {
                    std::printf("%16s", "-");
                } else {
                    std::printf("%16.3f", cell->seconds * 1e6);
                }
            }
            std::printf("\n");
        }
    }
}

std::string GoalText(const Ratio& ratio) {
    if (ratio.goal == Goal::kNone) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%s %.2f%s",
                  ratio.goal == Goal::kAtMost ? "<=" : ">=", ratio.bound,
                  ratio.dependsOnProcessor ? "*" : "");
    return text;
}

const char* MetText(const Ratio& ratio) {
    if (ratio.value < ratio.possibleFrom) return "noise";
    switch (ratio.goal) {
        case Goal::kAtMost:
            return ratio.value <= ratio.bound ? "yes" : "NO";
        case Goal::kAtLeast:
            return ratio.value >= ratio.bound ? "yes" : "NO";
        case Goal::kNone:
            break;
    }
    return "-";
}

void PrintRow(const std::string& name, const std::string& value, const std::string& goal,
              const char* met) {
    std::printf("  %-60s %8s %9s %5s\n", name.c_str(), value.c_str(), goal.c_str(), met);
}

void PrintRatios(const std::vector<Ratio>& ratios) {
    std::printf("\n%-62s %8s %9s %5s\n", "Ratio", "value", "goal", "met");
    for (const Ratio& ratio : ratios) {
        char value[32];
        std::snprintf(value, sizeof value, "%.3f", ratio.value);
        PrintRow(ratio.name, value, GoalText(ratio), MetText(ratio));
    }
}

// Each program compares its evaluator with the scalar loop on the same inputs, so
// when all of them agree with it, all agree with each other.
bool PrintBitCheck(const std::vector<FigureSet>& sets) {
    bool identical = true;
    std::string names;
    for (const FigureSet& set : sets) {
        identical = identical && set.bitsIdentical;
        names += LaneName(set) + ", ";
    }
    PrintRow("bits of " + names + "scalar loop", identical ? "same" : "DIFFER", "same",
             identical ? "yes" : "NO");
    return identical;
}

void PrintNotes(const Processor& processor) {
    std::printf(
        "\nnoise: a ratio that cannot be (the clear faster than the fastest fill, a scene pass\n"
        "  faster than the clear it contains): one repetition hit a quiet spell; run it again.\n"
        "* The goal holds where 256-bit operations run at full width. On Zen 3 the 8-lane\n"
        "  evaluator is 2.2 x the 4-lane one and 5.8 x the scalar loop, and rep stosd is the\n"
        "  fastest fill the programs may use; on Zen 1, which runs a 256-bit operation as two\n"
        "  128-bit halves, they are 1.1 x and 2.9 x, and rep stosd is 15-20 %% slower than a\n"
        "  128-bit store loop.%s\n",
        SplitsWideOperations(processor) ? " This processor is of that kind: misses here say\n"
                                          "  nothing about the code."
                                        : "");
}

// Each measuring program's output goes to the .log file named as its figures file.
void PrintOutputFiles(const char* folder, int count, char** figuresPaths) {
    std::printf("\nThe measuring programs' full output, in %s:", folder);
    for (int i = 0; i < count; ++i) {
        std::string name = figuresPaths[i];
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.erase(dot);
        std::printf(" %s.log", name.c_str());
    }
    std::printf("\n");
}

// The programs that measured; one that had to skip is named with its reason.
bool ReadAll(int count, char** paths, std::vector<FigureSet>& sets) {
    bool readable = true;
    for (int i = 0; i < count; ++i) {
        FigureSet set;
        if (!ReadFigures(paths[i], set)) {
            std::printf("Cannot read the figures in %s\n", paths[i]);
            readable = false;
        } else if (set.skipped) {
            std::printf("%s program not measured: %s\n", LaneName(set).c_str(),
                        set.skipReason.c_str());
        } else {
            sets.push_back(set);
        }
    }
    return readable;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf(
            "usage: %s OUTPUT_FOLDER FIGURES...  (files written by bench_sse2 and bench_avx;\n"
            "       OUTPUT_FOLDER, where their full output is, is only printed)\n",
            argv[0]);
        return 2;
    }
    const Processor processor = ReadProcessor();
    PrintProcessor(processor);
    std::vector<FigureSet> sets;
    const bool readable = ReadAll(argc - 2, argv + 2, sets);
    PrintTimes(sets);

    std::vector<Ratio> ratios;
    for (const FigureSet& set : sets) AddClearRatios(set, ratios);
    for (const FigureSet& set : sets) AddEvaluationRatio(set, ratios);
    AddLaneWidthRatio(sets, ratios);
    PrintRatios(ratios);
    const bool identical = PrintBitCheck(sets);
    PrintNotes(processor);
    PrintOutputFiles(argv[1], argc - 2, argv + 2);
    return readable && identical ? 0 : 1;
}
