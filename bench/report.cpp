// Reads the figures of the 4-lane and the 8-lane measuring programs and prints the
// times and the ratios, each against its goal. A missed goal is reported, not failed:
// timing on a shared machine is too noisy to gate on. Different bits fail the run.
#include <cstdio>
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
};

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
        ratios.push_back({"ClearFrame / floor (" + floor->label + ")" + program,
                          clear / floor->seconds, Goal::kAtMost, kClearOverFloorGoal});
    }
    const double overlay = Seconds(set, "render_overlay");
    if (overlay > 0) {
        ratios.push_back({"(RenderScene - clear) / clear, overlay on" + program,
                          (overlay - clear) / clear, Goal::kAtMost, kRenderExtraGoal});
    }
    const double animating = Seconds(set, "render_animating");
    if (animating > 0) {
        ratios.push_back({"(RenderScene - clear) / clear, animating" + program,
                          (animating - clear) / clear, Goal::kNone, 0});
    }
}

void AddEvaluationRatio(const FigureSet& set, std::vector<Ratio>& ratios) {
    const double lanes = Seconds(set, "evaluate_lanes");
    const double scalar = Seconds(set, "evaluate_scalar");
    if (lanes <= 0 || scalar <= 0) return;
    const bool eight = set.lanes == 8;
    ratios.push_back({LaneName(set) + " evaluation speed / scalar loop", scalar / lanes,
                      eight ? Goal::kAtLeast : Goal::kNone, eight ? kEightLaneOverScalarGoal : 0});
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
                      Goal::kAtLeast, kEightLaneOverFourLaneGoal});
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
    std::snprintf(text, sizeof text, "%s %.2f",
                  ratio.goal == Goal::kAtMost ? "<=" : ">=", ratio.bound);
    return text;
}

const char* MetText(const Ratio& ratio) {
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
    std::printf("  %-60s %8s %9s %4s\n", name.c_str(), value.c_str(), goal.c_str(), met);
}

void PrintRatios(const std::vector<Ratio>& ratios) {
    std::printf("\n%-62s %8s %9s %4s\n", "Ratio", "value", "goal", "met");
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
    if (argc < 2) {
        std::printf("usage: %s FIGURES...  (files written by bench_sse2 and bench_avx)\n", argv[0]);
        return 2;
    }
    std::vector<FigureSet> sets;
    const bool readable = ReadAll(argc - 1, argv + 1, sets);
    PrintTimes(sets);

    std::vector<Ratio> ratios;
    for (const FigureSet& set : sets) AddClearRatios(set, ratios);
    for (const FigureSet& set : sets) AddEvaluationRatio(set, ratios);
    AddLaneWidthRatio(sets, ratios);
    PrintRatios(ratios);
    const bool identical = PrintBitCheck(sets);
    return readable && identical ? 0 : 1;
}
