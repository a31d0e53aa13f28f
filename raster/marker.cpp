#include "raster/marker.h"

#include "raster/frame.h"
#include "raster/frame_writes.h"

namespace {

// The square spans columns cx - kMarkerSize .. cx - 1, left of the point's column, and
// kMarkerSize rows from cy - kMarkerRowsAbove, centred on the point's row. Clamped at
// kMarkerSize from every edge, all of it lies inside the frame: 5 .. 1275 by 5 .. 1019.
constexpr std::int32_t kMarkerRowsAbove = kMarkerSize / 2;
constexpr std::int32_t kMinCentreX = kMarkerSize;
constexpr std::int32_t kMaxCentreX = kFrameWidth - kMarkerSize;
constexpr std::int32_t kMinCentreY = kMarkerSize;
constexpr std::int32_t kMaxCentreY = kFrameHeight - kMarkerSize;
static_assert(kMinCentreY - kMarkerRowsAbove >= 0 &&
                  kMaxCentreY - kMarkerRowsAbove + kMarkerSize <= kFrameHeight,
              "the clamped square's rows lie inside the frame");

inline std::int32_t Clamp(std::int32_t value, std::int32_t lo, std::int32_t hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}

}  // namespace

void DrawMarker(FramePoint point, std::uint8_t index) {
    const std::int32_t cx = Clamp(point.x, kMinCentreX, kMaxCentreX);
    const std::int32_t cy = Clamp(point.y, kMinCentreY, kMaxCentreY);
    const std::uint32_t value = (static_cast<std::uint32_t>(index) << 24) | kMarkerColour;

    // Left of the point's column, rows centred on it: the point's own pixel stays free.
    const std::int32_t top = cy - kMarkerRowsAbove;
    for (std::int32_t r = top; r < top + kMarkerSize; ++r) {
        WriteFrameRun(r, cx - kMarkerSize, cx, value);
    }
}
