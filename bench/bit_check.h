// Whether the linked evaluator gives the scalar loop's bits, on the initial scene and on
// seeded random segments and parameters.
#pragma once

// Prints the first input that differs, as code one can paste into a test.
bool EvaluatorMatchesScalar();
