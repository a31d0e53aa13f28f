// Every write into the frame but the clear's goes through WriteFrameRun: one run of pixels
// in one row. It also notes the run for the web build (frame_notes.h, from raster/<isa>/),
// whose conversion for the canvas visits only the blocks noted; in the other builds the
// note is empty. A drawing routine that wrote past it would leave the web page's canvas
// behind the frame, which tests/unit/frame_notes_test.cpp catches natively. The clear needs
// no note: it writes background alone (raster/wasm/frame_notes.h says why that suffices).
#pragma once
#include <cstdint>

#include "frame_notes.h"
#include "raster/frame.h"

// Columns first to last of row y, both included, take value. The caller keeps the run
// inside the row: 0 <= first <= last < kFrameWidth and 0 <= y < kFrameHeight.
inline void WriteFrameRun(std::int32_t y, std::int32_t first, std::int32_t last,
                          std::uint32_t value) {
    NoteFrameRun(y, first, last);
    std::uint32_t* const row = frameBuffer.pixels + y * kFrameWidth;
    for (std::int32_t x = first; x <= last; ++x) row[x] = value;
}
