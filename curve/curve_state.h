// The curve layer's part of the editor's static state: control points, animation and
// the evaluator's carried values. Constant-initialised, so it needs no start-up code.
#pragma once
#include <cstdint>

constexpr int kControlPointCount = 9;

// Frame pixels, packed like a mouse message's position: x in the low 16 bits.
struct ControlPoint {
    std::int16_t x;
    std::int16_t y;
};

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
