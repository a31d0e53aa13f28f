// The one place that reads a mouse message's position: its lParam holds x in the low and y
// in the high 16 bits, each a signed 16-bit value. Plain C++, so that the tests include
// it; only the window procedure calls it.
#pragma once
#include <cstdint>

#include "raster/frame.h"

inline FramePoint MessagePosition(std::uint32_t lParam) {
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>(lParam >> 16)};
}
