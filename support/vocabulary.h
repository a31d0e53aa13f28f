// The words that the unit tests, the fuzz target, the stress driver, the scene tool and the
// benchmarks share for the editor's rules, each spelled once. Plain C++ with no platform
// header, so that the Windows-only stress driver includes it as well.
#pragma once
#include <cstdint>

#include "curve/curve_state.h"
#include "raster/frame.h"
#include "raster/marker.h"

// What a test program returns when it cannot run here (its variant's code on a processor
// that lacks what the variant needs); every ctest entry declares it as its SKIP_RETURN_CODE.
constexpr int kSkipExitCode = 77;

inline bool InsideFrame(int x, int y) {
    return x >= 0 && x < kFrameWidth && y >= 0 && y < kFrameHeight;
}

// x in the low, y in the high 16 bits, each cut to 16 bits, as a mouse message carries a
// position (read by app/message_position.h); Pack(ControlPoint) is the same packing for
// values that fit.
inline std::uint32_t PackPosition(int x, int y) {
    return static_cast<std::uint16_t>(x) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16);
}

// Inclusive bounds of a rectangle of the frame.
struct Box {
    int left, top, right, bottom;
    bool Covers(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where DrawMarker puts a point's square: clamped into the frame, left of the point's
// column, its rows centred on the point's row. Stated again here, apart from
// raster/marker.cpp, as what the scene, fuzz and stress checks hold the frame to; the
// marker tests pin it down with a table of their own.
inline Box MarkerSquare(ControlPoint point) {
    const auto clamp = [](int value, int lo, int hi) {
        return value < lo ? lo : (value > hi ? hi : value);
    };
    // The point clamped into 5..1275 by 5..1019; the square is 5 by 5.
    const int cx = clamp(point.x, 5, kFrameWidth - 5);
    const int cy = clamp(point.y, 5, kFrameHeight - 5);
    return {cx - kMarkerSize, cy - 2, cx - 1, cy + 2};
}

// The table index of entry 0 to 3 of segment k: points k to k + 3, counted round the table.
inline int SegmentPointIndex(int segment, int entry) {
    return (segment + entry) % kControlPointCount;
}

// The four points of segment k of a control point table, converted as the scene converts
// them.
inline SegmentPoints SegmentOf(const ControlPoint* table, int segment) {
    SegmentPoints points;
    for (int entry = 0; entry < 4; ++entry) {
        const ControlPoint& c = table[SegmentPointIndex(segment, entry)];
        points.p[entry] = {static_cast<float>(c.x), static_cast<float>(c.y)};
    }
    return points;
}
