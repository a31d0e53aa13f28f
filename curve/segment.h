// The segment evaluator: one uniform cubic B-spline segment, given by the four points in
// curve.segmentPoints, evaluated at kStepsPerSegment parameter values kLanes at a time
// in single precision and drawn as a polyline joined on to curve.polylineCursor.
//
// Two sibling implementations exist, 8 lanes with AVX and 4 lanes with SSE2; a program
// links exactly one of them. Both round every operation on its own, in one fixed order.
#pragma once
#include <cstdint>

constexpr int kStepsPerSegment = 80;

extern const int kLanes;

// Draws the segment in DrawColour and leaves the cursor on its last point.
void DrawSegment();

// X and Y of the curve at kLanes parameter values, exactly as DrawSegment computes them.
void EvaluateBatch(const float* t, float* x, float* y);

// The kStepsPerSegment parameter values that DrawSegment evaluates, in step order.
void SegmentParameters(float* t);
