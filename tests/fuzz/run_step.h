// Runs one step on the editor's core and checks what that operation promises, over and
// above the invariants that hold after every step.
#pragma once

#include "tests/fuzz/step.h"

// Turns a step whose arguments depend on the editor's present state (a press on a
// point's square) into the plain step it stands for, so that the trace can repeat it.
Step ResolveStep(const Step& step);

void RunStep(const Step& step);
