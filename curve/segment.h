// The segment evaluator: one uniform cubic B-spline segment, given by the four points in
// curve.segmentPoints, evaluated at kStepsPerSegment parameter values kLanes at a time
// in single precision and drawn as a polyline joined on to curve.polylineCursor.
//
// One implementation, curve/segment.cpp, built once per variant (cmake/variants.cmake), each
// of one instruction set and lane width; a program or module links exactly one of them.
// All round every operation on its own, in one fixed order, so variants of one lane width
// give the same bits.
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
