#include "raster/wasm/frame_writes.h"

// Zero-initialised, so it costs nothing in the module file.
std::uint8_t frameBlockWritten[kFrameBlockCount];
