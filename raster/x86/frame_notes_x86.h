// NoteFrameRun for x86 builds: the Windows programs keep no record of what they draw, so
// the note is empty and compiles to nothing. The WebAssembly build's
// raster/wasm/frame_notes_wasm.h stands in its place.
#pragma once
#include <cstdint>

inline void NoteFrameRun(std::int32_t, std::int32_t, std::int32_t) {}
