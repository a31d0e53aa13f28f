// Reads the figures of the 4-lane and the 8-lane measuring programs and prints the
// processor, the times and the ratios, each against its goal. A missed goal is reported,
// not failed: timing on a shared machine is too noisy to gate on. Different bits fail the
// run. A ratio that no real run can give is shown as noise, and the goals that depend on
// the processor are those of the processor that ran, so that a reader can tell the
// machine from a regression.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/processor_goals.h"

namespace {

// The overlay against the stores it cannot avoid, one into each row that it writes, timed
// at the same place in the pass: a goal of the drawing's own work, whatever the processor's
// memory does.
constexpr double kOverlayOverRowsGoal = 1.25;

// How far apart two timings of the same fill land, each the fastest of its repetitions on
// a shared machine: within 2 % on Zen 5, where the clear's rep stosd is the fastest fill.
constexpr double kSameFillSpread = 0.03;

enum class Goal { kNone, kAtMost, kAtLeast };

struct Ratio {
    std::string name;
    double value;
    Goal goal;
    // Absent where the goal is a processor's own and this processor has none.
    std::optional<double> bound;
    // Below it the ratio cannot be: a repetition timed in a quiet spell against others
    // in a busy one.
    double possibleFrom;
    bool processorsOwnGoal;
};

constexpr double kAnyValue = -1e300;

// --- the processor ---------------------------------------------------------------------

// "--as-processor=FAMILY:MODEL", for figures measured on another machine: the goals of
// that processor instead of this one's. False when the text is not two numbers.
bool ParseProcessor(const char* text, Processor& processor) {
    char* end = nullptr;
    const unsigned long family = std::strtoul(text, &end, 0);
    if (end == text || *end != ':') return false;
    const char* modelText = end + 1;
    const unsigned long model = std::strtoul(modelText, &end, 0);
    if (end == modelText || *end != '\0' || family > 0x1FF || model > 0xFF) return false;
    processor = Processor{"given as an option", static_cast<unsigned>(family),
                          static_cast<unsigned>(model)};
    return true;
}

const ProcessorGoals* GoalsOf(const Processor& processor) {
    for (const ProcessorGoals& goals : KnownProcessorGoals()) {
        if (goals.family != processor.family) continue;
        for (unsigned model : goals.models) {
            if (model == processor.model) return &goals;
        }
    }
    return nullptr;
}

void PrintProcessor(const Processor& processor) {
    const ProcessorGoals* goals = GoalsOf(processor);
    std::printf("Processor: %s (family 0x%X, model 0x%02X%s%s)%s\n\n",
                processor.name.empty() ? "unnamed" : processor.name.c_str(), processor.family,
                processor.model, goals != nullptr ? ": " : "", goals != nullptr ? goals->name : "",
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

// The goal of this processor, or none where the processor has no goals of its own.
std::optional<double> OwnGoal(const ProcessorGoals* goals, double ProcessorGoals::*which) {
    if (goals == nullptr) return std::nullopt;
    return goals->*which;
}

void AddClearRatios(const FigureSet& set, const ProcessorGoals* goals, std::vector<Ratio>& ratios) {
    const std::string program = ", " + LaneName(set) + " program";
    const double clear = Seconds(set, "clear_frame");
    const Figure* floor = FastestFloor(set);
    if (clear <= 0) return;
    if (floor != nullptr) {
        // The clear is one of the floor's candidates, so it cannot beat the fastest by
        // more than two timings of one fill differ.
        ratios.push_back({"ClearFrame / floor (" + floor->label + ")" + program,
                          clear / floor->seconds, Goal::kAtMost,
                          OwnGoal(goals, &ProcessorGoals::clearOverFloor), 1.0 - kSameFillSpread,
                          true});
    }
    // The pass clears the frame first, so its share beyond the clear cannot be negative.
    // How much it weighs depends on how fast the processor clears, so it has no goal.
    const double overlay = Seconds(set, "render_overlay");
    if (overlay > 0) {
        ratios.push_back({"(RenderScene - clear) / clear, overlay on" + program,
                          (overlay - clear) / clear, Goal::kNone, std::nullopt, 0.0, false});
    }
    const double animating = Seconds(set, "render_animating");
    if (animating > 0) {
        ratios.push_back({"(RenderScene - clear) / clear, animating" + program,
                          (animating - clear) / clear, Goal::kNone, std::nullopt, 0.0, false});
    }
}

void AddOverlayRatio(const FigureSet& set, std::vector<Ratio>& ratios) {
    const double overlay = Seconds(set, "overlay");
    const double rows = Seconds(set, "overlay_rows");
    if (overlay <= 0 || rows <= 0) return;
    ratios.push_back({"DrawOverlay / a store in each of its rows, " + LaneName(set) + " program",
                      overlay / rows, Goal::kAtMost, kOverlayOverRowsGoal, kAnyValue, false});
}

void AddEvaluationRatio(const FigureSet& set, const ProcessorGoals* goals,
                        std::vector<Ratio>& ratios) {
    const double lanes = Seconds(set, "evaluate_lanes");
    const double scalar = Seconds(set, "evaluate_scalar");
    if (lanes <= 0 || scalar <= 0) return;
    const std::string name = LaneName(set) + " evaluation speed / scalar loop";
    if (set.lanes == 8) {
        ratios.push_back({name, scalar / lanes, Goal::kAtLeast,
                          OwnGoal(goals, &ProcessorGoals::eightLaneOverScalar), kAnyValue, true});
    } else {
        ratios.push_back({name, scalar / lanes, Goal::kNone, std::nullopt, kAnyValue, false});
    }
}

// Each width's speed over the scalar loop timed in the same process, so that a process
// that ran at another clock or with its frame elsewhere in the caches does not tilt the
// comparison of the two programs.
void AddLaneWidthRatio(const std::vector<FigureSet>& sets, const ProcessorGoals* goals,
                       std::vector<Ratio>& ratios) {
    double four = 0, eight = 0;
    for (const FigureSet& set : sets) {
        const double lanes = Seconds(set, "evaluate_lanes");
        const double speed = lanes > 0 ? Seconds(set, "evaluate_scalar") / lanes : 0;
        if (set.lanes == 4) four = speed;
        if (set.lanes == 8) eight = speed;
    }
    if (four <= 0 || eight <= 0) return;
    ratios.push_back({"8-lane / 4-lane evaluation speed, each over its scalar loop", eight / four,
                      Goal::kAtLeast, OwnGoal(goals, &ProcessorGoals::eightLaneOverFourLane),
                      kAnyValue, true});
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

std::string GoalText(Goal goal, double bound) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %.2f", goal == Goal::kAtMost ? "<=" : ">=", bound);
    return text;
}

std::string GoalText(const Ratio& ratio) {
    if (ratio.goal == Goal::kNone || !ratio.bound) return "-";
    return GoalText(ratio.goal, *ratio.bound) + (ratio.processorsOwnGoal ? "*" : "");
}

bool IsNoise(const Ratio& ratio) { return ratio.value < ratio.possibleFrom; }

const char* MetText(const Ratio& ratio) {
    if (IsNoise(ratio)) return "noise";
    if (ratio.goal == Goal::kNone) return "-";
    if (!ratio.bound) return "no goal for this processor";
    const bool met =
        ratio.goal == Goal::kAtMost ? ratio.value <= *ratio.bound : ratio.value >= *ratio.bound;
    return met ? "yes" : "NO";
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

bool AnyNoise(const std::vector<Ratio>& ratios) {
    for (const Ratio& ratio : ratios) {
        if (IsNoise(ratio)) return true;
    }
    return false;
}

void PrintProcessorGoals(const ProcessorGoals* goals) {
    if (KnownProcessorGoals().empty()) {
        std::printf(
            "\nNo processor of this family has goals of its own: their ratios are shown with\n"
            "no goal to hold them against.\n");
        return;
    }
    std::printf(
        "\n* A goal of the processor's own, set from the figures measured on it:\n"
        "  %-18s %18s %20s %15s\n",
        "", "ClearFrame / floor", "8-lane / scalar loop", "8-lane / 4-lane");
    for (const ProcessorGoals& known : KnownProcessorGoals()) {
        std::printf("  %-18s %18s %20s %15s\n",
                    (std::string(known.name) + (&known == goals ? ", this one" : "")).c_str(),
                    GoalText(Goal::kAtMost, known.clearOverFloor).c_str(),
                    GoalText(Goal::kAtLeast, known.eightLaneOverScalar).c_str(),
                    GoalText(Goal::kAtLeast, known.eightLaneOverFourLane).c_str());
    }
    if (goals == nullptr) {
        std::printf(
            "  This processor is none of them: its figures are shown, with no goal to hold\n"
            "  them against.\n");
    }
    if (*ProcessorGoalsNote() != '\0') std::printf("  %s\n", ProcessorGoalsNote());
}

void PrintNotes(const std::vector<Ratio>& ratios, const ProcessorGoals* goals) {
    if (AnyNoise(ratios)) {
        std::printf(
            "\nnoise: a ratio that cannot be (the clear 3 %% or more faster than the fastest\n"
            "  fill, a scene pass faster than the clear it contains): one repetition hit a\n"
            "  quiet spell; run it again.\n");
    }
    PrintProcessorGoals(goals);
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
    const char kProcessorOption[] = "--as-processor=";
    Processor processor = ReadProcessor();
    int first = 1;  // the first argument after the option
    bool usable = true;
    if (argc > 1 && std::strncmp(argv[1], kProcessorOption, sizeof kProcessorOption - 1) == 0) {
        usable = ParseProcessor(argv[1] + sizeof kProcessorOption - 1, processor);
        first = 2;
    }
    if (!usable || argc - first < 2) {
        std::printf(
            "usage: %s [--as-processor=FAMILY:MODEL] OUTPUT_FOLDER FIGURES...\n"
            "       (files written by bench_sse2 and bench_avx; OUTPUT_FOLDER, where their\n"
            "       full output is, is only printed; the option gives the processor that\n"
            "       measured, e.g. 0x17:0x31, when it was another machine)\n",
            argv[0]);
        return 2;
    }
    const char* folder = argv[first];
    const int fileCount = argc - first - 1;
    char** files = argv + first + 1;
    PrintProcessor(processor);
    std::vector<FigureSet> sets;
    const bool readable = ReadAll(fileCount, files, sets);
    PrintTimes(sets);

    const ProcessorGoals* goals = GoalsOf(processor);
    std::vector<Ratio> ratios;
    for (const FigureSet& set : sets) {
        AddClearRatios(set, goals, ratios);
        AddOverlayRatio(set, ratios);
    }
    for (const FigureSet& set : sets) AddEvaluationRatio(set, goals, ratios);
    AddLaneWidthRatio(sets, goals, ratios);
    PrintRatios(ratios);
    const bool identical = PrintBitCheck(sets);
    PrintNotes(ratios, goals);
    PrintOutputFiles(folder, fileCount, files);
    return readable && identical ? 0 : 1;
}
