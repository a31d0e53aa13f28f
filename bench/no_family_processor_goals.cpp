// For a family that knows nothing of its processors: none is named, none has goals.
#include "bench/processor_goals.h"

Processor ReadProcessor() { return {}; }

const std::vector<ProcessorGoals>& KnownProcessorGoals() {
    static const std::vector<ProcessorGoals> none;
    return none;
}

bool SplitsWideOperations(const Processor&) { return false; }

const char* ProcessorGoalsNote() { return ""; }
