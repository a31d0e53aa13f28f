// NoteFrameRun for the WebAssembly build; x86 builds have raster/x86/frame_notes_x86.h in its
// place. Every run of pixels drawn into a row of the frame is noted (WriteFrameRun,
// raster/frame_writes.h), so that the page's conversion (wasm/canvas_pixels.cpp) visits
// only the blocks drawn since it last ran, not the whole frame. The clear notes nothing:
// the conversion visits again every block whose canvas pixels are not background, which
// covers all that a clear can change. Plain C++, so that a native test builds the drawing
// with these notes and checks them (tests/unit/frame_notes_test.cpp).
#pragma once
#include <cstdint>

#include "raster/frame.h"

// Blocks of 16 consecutive pixels of a row, 64 bytes: four vectors, one cache line.
constexpr int kFrameBlockPixels = 16;
constexpr int kBlockColumns = kFrameWidth / kFrameBlockPixels;
constexpr int kFrameBlockCount = kBlockColumns * kFrameHeight;
static_assert(kFrameWidth % kFrameBlockPixels == 0, "a block lies within one row");

// The notes lie column by column: entry column * kFrameHeight + y stands for block
// `column` of row y. Lines run down through rows more than along them, so the notes of a
// line's successive rows fall side by side in memory rather than a row's blocks apart,
// which makes the notes nearly free.
constexpr int FirstPixelOfBlock(int entry) {
    return (entry % kFrameHeight) * kFrameWidth + (entry / kFrameHeight) * kFrameBlockPixels;
}

// 1 where a drawing routine wrote into the block since the conversion last ran. The
// drawing routines set entries; the conversion reads them and sets them back to 0.
// Zero-initialised, so it costs nothing in the module file.
inline std::uint8_t frameBlockWritten[kFrameBlockCount];

// Row y from column first to column last, both in the frame, first <= last; a caller may
// name a wider run than it writes, never a narrower one.
inline void NoteFrameRun(std::int32_t y, std::int32_t first, std::int32_t last) {
    std::uint8_t* const rowEntries = frameBlockWritten + y;  // column 0's, then a column apart
    const std::uint32_t firstColumn = static_cast<std::uint32_t>(first) / kFrameBlockPixels;
    const std::uint32_t lastColumn = static_cast<std::uint32_t>(last) / kFrameBlockPixels;
    // Nearly every run lies in one or two blocks, so those two are marked straight away
    // and only a long run takes the loop; a vectorised loop would cost more than it saves.
    rowEntries[firstColumn * kFrameHeight] = 1;
    rowEntries[lastColumn * kFrameHeight] = 1;
#if defined(__clang__)
#pragma clang loop vectorize(disable) unroll(disable)
#endif
    for (std::uint32_t column = firstColumn + 1; column < lastColumn; ++column) {
        rowEntries[column * kFrameHeight] = 1;
    }
}
