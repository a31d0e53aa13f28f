#include "raster/marker.h"

#include "frame_notes.h"
#include "raster/frame.h"

namespace {

// The square spans columns cx - 5 .. cx - 1 and rows cy - 2 .. cy + 2, so these bounds
// keep all of it inside the frame.
constexpr std::int32_t kMinCentreX = 5;
constexpr std::int32_t kMaxCentreX = kFrameWidth - 5;
constexpr std::int32_t kMinCentreY = 5;
constexpr std::int32_t kMaxCentreY = kFrameHeight - 5;

inline std::int32_t Clamp(std::int32_t value, std::int32_t lo, std::int32_t hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

}  // namespace

void DrawMarker(std::uint32_t point, std::uint8_t index) {
    const std::int16_t x = static_cast<std::int16_t>(point & 0xFFFF);
    const std::int16_t y = static_cast<std::int16_t>(point >> 16);
    const std::int32_t cx = Clamp(x, kMinCentreX, kMaxCentreX);
    const std::int32_t cy = Clamp(y, kMinCentreY, kMaxCentreY);
    const std::uint32_t value = (static_cast<std::uint32_t>(index) << 24) | kMarkerColour;

    // Left of the point's column, rows centred on it: the point's own pixel stays free.
    std::uint32_t* row = frameBuffer.pixels + (cy - 2) * kFrameWidth + (cx - kMarkerSize);
    for (int r = 0; r < kMarkerSize; ++r, row += kFrameWidth) {
        NoteFrameRun(cy - 2 + r, cx - kMarkerSize, cx - 1);
        for (int c = 0; c < kMarkerSize; ++c) row[c] = value;
    }
}
