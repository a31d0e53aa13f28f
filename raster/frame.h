// The frame buffer: the only drawing surface, and at the same time the pick map.
// Each pixel is 0xIIRRGGBB; the top byte II is the pick id, which the 32-bit BI_RGB
// bitmap that shows the frame does not display.
#pragma once
#include <cstdint>

constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 1024;
constexpr int kFramePixelCount = kFrameWidth * kFrameHeight;

using PickId = std::uint8_t;
constexpr PickId kNoPick = 0xFF;

constexpr std::uint32_t kBackgroundColour = 0xFF000000;  // black, no point
constexpr std::uint32_t kCurveColour = 0x00FFFFFF;       // white, pick id 0
constexpr std::uint32_t kPolygonColour = 0x0000FF00;     // green, pick id 0
constexpr std::uint32_t kMarkerColour = 0x00FF0000;      // red; the point index goes on top

// Rows top to bottom, no gap: pixel (x, y) is pixels[y * kFrameWidth + x]. The same
// memory is handed to the window as a top-down 32-bit bitmap, without conversion.
struct FrameBuffer {
    alignas(64) std::uint32_t pixels[kFramePixelCount];
};

static_assert(sizeof(FrameBuffer) == kFramePixelCount * sizeof(std::uint32_t),
              "the bitmap that shows the frame has no padding");

struct RasterState {
    std::uint32_t DrawColour;  // what FillSpan, and with it every line, writes
};

constexpr RasterState kInitialRasterState = {kCurveColour};

// The pixels are kept apart from the rest of the state so that they lie in
// zero-initialised storage and cost nothing in the program file; defined alone in
// raster/frame_buffer.cpp, for which the test programs link a guarded frame instead.
extern FrameBuffer frameBuffer;
// Constant-initialised (kInitialRasterState), like the curve's state.
extern RasterState raster;

// Fills the frame with kBackgroundColour. One file per instruction set defines it:
// raster/<isa>/clear_<isa>.cpp.
void ClearFrame();

// A position in frame pixels, x to the right and y down from the top-left pixel; the
// pointer's may lie anywhere, outside the frame too.
struct FramePoint {
    std::int32_t x;
    std::int32_t y;
};

// Positions outside the frame yield kNoPick. Inline: a pick is one multiply, one add and
// one read, and a point passed to another file goes through memory in WebAssembly.
inline PickId PickAt(FramePoint position) {
    // Negative coordinates become large unsigned ones, past the frame like the rest.
    const std::uint32_t x = static_cast<std::uint32_t>(position.x);
    const std::uint32_t y = static_cast<std::uint32_t>(position.y);
    if (x >= kFrameWidth || y >= kFrameHeight) return kNoPick;
    return static_cast<PickId>(frameBuffer.pixels[y * kFrameWidth + x] >> 24);
}

// A fingertip covers many pixels and its contact point lands a few pixels off what it
// aims at, so a touch reads the frame around it: the position of the marker pixel
// nearest to position within radius pixels (a disc, clipped to the frame), the higher
// pick id on a tie, as the frame draws it on top; position itself where the disc holds
// no marker pixel. radius is brought into 0..kMaxPickRadius, which bounds the pixels read.
constexpr int kMaxPickRadius = 255;
FramePoint NearestMarkerPixel(FramePoint position, int radius);
