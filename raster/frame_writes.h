// Every write into the frame but the clear's goes through WriteFrameRun: one run of pixels
// in one row. It also notes the run for the web build (raster/<isa>/frame_notes_<isa>.h),
// whose conversion for the canvas visits only the blocks noted; in the other builds the
// note is empty. A drawing routine that wrote past it would leave the web page's canvas
// behind the frame, which tests/unit/frame_notes_test.cpp catches natively. The clear needs
// no note: it writes background alone (raster/wasm/frame_notes_wasm.h says why that suffices).
#pragma once
#include <cstdint>

#include "raster/frame.h"
// raster/<isa>/frame_notes_<isa>.h of the family, as CMake chooses.
#include EDITOR_FRAME_NOTES_HEADER

// Columns first to end - 1 of row y take value, and column first alone where end <= first:
// a run has at least its first pixel. The caller keeps the run inside the row:
// 0 <= first < kFrameWidth, end <= kFrameWidth and 0 <= y < kFrameHeight. Most runs are
// a line's, one pixel or a few, so the first pixel is written apart from the rest, and
// the loop is kept scalar where clang would vectorise it: its set-up would cost the web
// module's scene pass more than it saves (the Node benchmark, bench/web/render_scene.mjs).
inline void WriteFrameRun(std::int32_t y, std::int32_t first, std::int32_t end,
                          std::uint32_t value) {
    NoteFrameRun(y, first, end > first ? end - 1 : first);
    std::uint32_t* const row = frameBuffer.pixels + y * kFrameWidth;
    row[first] = value;
#if defined(__clang__)
#pragma clang loop vectorize(disable)
#endif
    for (std::int32_t x = first + 1; x < end; ++x) row[x] = value;
}
