// The curve layer's part of the editor's static state: control points, animation and
// the evaluator's carried values. Constant-initialised, so it needs no start-up code.
//
// Who writes and who reads what, across files:
// - controlPoints: written by the drag (editor/input.cpp, HandleMove) and by AnimateStep
//   (curve/bounce.cpp); read by RenderScene (curve/scene.cpp).
// - animating: inverted by F1 (editor/input.cpp); read by the frame pass (editor/frame_pass.h),
//   which steps the animation while it is nonzero, and by RenderScene, which then leaves
//   out the polygon and the markers.
// - segmentPoints: written by RenderScene before each DrawSegment call; read only by the
//   evaluator (curve/segment.cpp, built once per variant: 8 or 4 lanes, on x86 or in
//   WebAssembly).
// - polylineCursor: read and written only by DrawBatchPieces (curve/polyline.cpp), for the
//   evaluator, and never reset. Each segment's first piece joins on to the point where
//   the segment before it ended, and segment 0's on to where the previous pass ended: the
//   first pass of the run finds no point there and leaves the seam open, so a frame is
//   complete from the second pass on.
// - raster.DrawColour (raster/frame.h): written by RenderScene before the curve and
//   before the polygon; read by FillSpan and DrawLine.
// - frameBlockWritten (raster/wasm/frame_notes_wasm.h, the WebAssembly build alone): set by
//   WriteFrameRun (raster/frame_writes.h), through which every drawing routine writes, for
//   the blocks of each run; read and set back to 0 by the conversion of the frame for the
//   canvas (wasm/canvas_pixels.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kControlPointCount = 9;

// Frame pixels, packed like a mouse message's position: x in the low 16 bits.
struct ControlPoint {
    std::int16_t x;
    std::int16_t y;
};

// The scene loads four consecutive points as one 16-byte block of eight 16-bit values.
static_assert(sizeof(ControlPoint) == 4 && offsetof(ControlPoint, y) == 2,
              "x in the low half, as in a mouse message's position");

struct BounceDirection {
    std::uint8_t dirX;  // 1: x increases; anything else: x decreases
    std::uint8_t dirY;  // 1: y increases; anything else: y decreases
};

struct SegmentPoint {
    float x;
    float y;
};

// P0 to P3 of the segment being drawn, x and y interleaved, so that four consecutive
// control points convert into it as one block.
struct alignas(16) SegmentPoints {
    SegmentPoint p[4];
};

static_assert(sizeof(SegmentPoints) == 32, "two 16-byte stores fill the four points");

// The last curve point drawn; an x of 0 means there is none.
struct PolylineCursor {
    std::int32_t x;
    std::int32_t y;
};

struct CurveState {
    ControlPoint controlPoints[kControlPointCount];
    BounceDirection bounceDirections[kControlPointCount];
    std::uint8_t animating;  // 0 off; F1 inverts all eight bits
    SegmentPoints segmentPoints;
    PolylineCursor polylineCursor;
};

constexpr CurveState kInitialCurveState = {
    {{10, 20},
     {40, 700},
     {500, 90},
     {600, 700},
     {999, 70},
     {999, 170},
     {999, 470},
     {209, 230},
     {129, 888}},
    {{1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
    0,
    {},
    {0, 0},
};

extern CurveState curve;

inline std::uint32_t Pack(ControlPoint point) {
    return static_cast<std::uint16_t>(point.x) |
           (static_cast<std::uint32_t>(static_cast<std::uint16_t>(point.y)) << 16);
}

inline ControlPoint Unpack(std::uint32_t packed) {
    return {static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
}
