#include "curve/scene.h"

#include "curve/curve_state.h"
#include "curve/segment.h"
#include "raster/frame.h"
#include "raster/line.h"
#include "raster/marker.h"
// LoadConsecutivePoints: curve/<isa>/point_block_<isa>.h of the family, as CMake chooses.
#include EDITOR_POINT_BLOCK_HEADER

namespace {

// Segment k is shaped by points k to k + 3, indices taken modulo the point count.
// The segments up to this one find their four points consecutive in the table.
constexpr int kLastUnwrappedSegment = kControlPointCount - 4;
static_assert(sizeof(ControlPoint[4]) == 16, "four control points are one 16-byte load");
static_assert(kLastUnwrappedSegment + 4 <= kControlPointCount,
              "the block load stays inside the table");

inline int Wrap(int index) { return index % kControlPointCount; }

void LoadWrappedPoints(int first) {
    for (int entry = 0; entry < 4; ++entry) {
        const ControlPoint& point = curve.controlPoints[Wrap(first + entry)];
        curve.segmentPoints.p[entry] = {static_cast<float>(point.x), static_cast<float>(point.y)};
    }
}

void DrawCurve() {
    raster.DrawColour = kCurveColour;
    for (int segment = 0; segment < kControlPointCount; ++segment) {
        if (segment <= kLastUnwrappedSegment) {
            LoadConsecutivePoints(segment);
        } else {
            LoadWrappedPoints(segment);
        }
        DrawSegment();
    }
}

void DrawPolygon() {
    raster.DrawColour = kPolygonColour;
    for (int k = 0; k < kControlPointCount; ++k) {
        const ControlPoint& from = curve.controlPoints[k];
        const ControlPoint& to = curve.controlPoints[Wrap(k + 1)];
        DrawLine(from.x, from.y, to.x, to.y);
    }
}

// In index order, so that where squares overlap the higher index owns the pixels. Not
// unrolled: nine copies of the call, each handing its point through memory in WebAssembly,
// would add some 400 bytes, 6 %, to the module.
void DrawMarkers() {
#pragma GCC unroll 1
    for (int k = 0; k < kControlPointCount; ++k) {
        const ControlPoint& point = curve.controlPoints[k];
        DrawMarker({point.x, point.y}, static_cast<std::uint8_t>(k));
    }
}

}  // namespace

void DrawOverlay() {
    DrawPolygon();
    DrawMarkers();
}

void RenderScene() {
    ClearFrame();
    DrawCurve();
    if (curve.animating != 0) return;
    DrawOverlay();
}
