// NoteFrameRun for the benchmarks' recording of the overlay's rows: stands in for the
// family's raster/<isa>/frame_notes.h in a second build of the drawing (bench/CMakeLists.txt,
// bench_recorded_drawing), whose routines carry other names, so that the measuring programs
// time the real drawing and record with this one.
#pragma once
#include <cstdint>

#include "bench/overlay_rows.h"

inline void NoteFrameRun(std::int32_t y, std::int32_t first, std::int32_t) {
    RecordOverlayRun(y, first);
}
