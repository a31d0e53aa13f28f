// Tests link tests/support/guarded_frame.cpp in place of this file: the same frame between
// guard bands. The pixels on their own, zero-initialised: 5 MiB that cost nothing in the
// program file.
#include "raster/frame.h"

FrameBuffer frameBuffer;
