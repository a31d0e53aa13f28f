// Joins one batch of rounded curve points, in lane order, on to the polyline so far.
#pragma once
#include <cstdint>

void DrawBatchPieces(const std::int32_t* px, const std::int32_t* py, int lanes);
