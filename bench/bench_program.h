// The steps that every measuring program takes around its timing loop, natively and
// under Wine alike.
#pragma once

#include <string>

#include "bench/figures.h"
#include "bench/workloads.h"
#include "support/vocabulary.h"

// The value of --figures=PATH among the arguments, or "figures.txt".
std::string FiguresPath(int argc, char** argv);

// False where the processor lacks what the linked evaluator's variant needs.
bool LinkedEvaluatorRuns();

// Records that this program could not measure, says why, and gives the skip code.
int SkipMeasuring(const std::string& path);

// The lane width and the bit check, before anything is timed.
FigureSet StartFigures();

void AddFigure(FigureSet& set, const Workload& workload, double seconds);

// Writes the figures; the exit code fails the run when the bits differ or the file
// cannot be written.
int FinishFigures(const std::string& path, const FigureSet& set);
