// The processor that measured, as the report names it, and the goals set from the figures
// of each processor measured before, for the ratios whose goal depends on the processor:
// how fast a 5 MiB fill runs in each way, and whether a 256-bit operation runs at full
// width, differ from one to the next (bench/README.md). What a family knows of its
// processors lies in bench/<isa>/processor_goals_<isa>.cpp; a family without it names no
// processor and has no processor's own goal (no_family_processor_goals.cpp).
#pragma once

#include <string>
#include <vector>

struct Processor {
    std::string name;
    unsigned family = 0;
    unsigned model = 0;
};

struct ProcessorGoals {
    const char* name;
    unsigned family;
    std::vector<unsigned> models;
    double clearOverFloor;         // at most
    double eightLaneOverScalar;    // at least
    double eightLaneOverFourLane;  // at least
};

// The processor at hand; an empty name and family and model 0 where it cannot tell.
Processor ReadProcessor();

// Every processor that has goals of its own.
const std::vector<ProcessorGoals>& KnownProcessorGoals();

// Whether the processor runs a 256-bit operation as two 128-bit halves.
bool SplitsWideOperations(const Processor& processor);

// What the note under the goals says of the known processors; empty where there are none.
const char* ProcessorGoalsNote();
