// What each curve/<isa>/vectors_<isa>.h gives the evaluator (curve/segment.cpp) for the widths
// that its instruction set has:
//   Vectors<kWidth>::Vector  a vector type of the compiler's own, kWidth floats, whose loads,
//                            stores, +, - and * the compiler carries out lane by lane in
//                            that instruction set, each one IEEE single-precision operation
//   RoundToPixels(Vector)    every lane to the nearest 32-bit integer, ties to even, as one
//                            value of kWidth integers in lane order
#pragma once

template <int kWidth>
struct Vectors;
