// The pixels on their own, zero-initialised: 5 MiB that cost nothing in the program file.
// Tests link a definition of their own with guard bands around it instead.
#include "raster/frame.h"

FrameBuffer frameBuffer;
