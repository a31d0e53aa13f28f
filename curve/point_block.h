// Fills curve.segmentPoints from four consecutive control points, first to first + 3,
// read as one block of eight 16-bit values. One file per instruction set defines it:
// curve/point_block_sse2.cpp, curve/point_block_wasm.cpp.
#pragma once

void LoadConsecutivePoints(int first);
