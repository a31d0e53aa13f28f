// Stands in for raster/frame_buffer.cpp (the library editor_frame_buffer) in the test
// programs: the frame buffer between two guard bands, so that a write just outside it
// shows. The guards hold a pattern that no drawing routine writes.
#pragma once
#include <cstdint>

#include "raster/frame.h"

// A literal, since the assembler needs the offset of the frame inside the record.
#define EDITOR_GUARD_BYTES 20480
constexpr int kGuardPixels = EDITOR_GUARD_BYTES / 4;
constexpr std::uint32_t kGuardPattern = 0xA5C3E1F7;

struct GuardedFrame {
    std::uint32_t before[kGuardPixels];
    FrameBuffer frame;
    std::uint32_t after[kGuardPixels];
};

extern "C" GuardedFrame editorGuardedFrame;

void FillGuards();
// True while every guard word still holds the pattern.
bool GuardsIntact();
