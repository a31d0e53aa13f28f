// The curve's arithmetic one value at a time, as the tests' reference states it
// (support/reference_curve.h): the yardstick for the vector evaluators' speed and
// the reference for their bits.
#pragma once

#include "curve/curve_state.h"

// x[i] and y[i] of the segment at parameters[i], for i below count, each operation rounded on
// its own in the evaluators' order.
void EvaluateScalar(const SegmentPoints& points, const float* parameters, float* x, float* y,
                    int count);
