// The web build's notes of what the drawing writes, built and checked natively: this
// program's drawing routines are compiled with raster/wasm/frame_notes_wasm.h (CMake names
// it as their notes, tests/CMakeLists.txt). The page's conversion visits
// only the blocks noted, so every pixel that a drawing routine writes must lie in one; a
// write that went past WriteFrameRun (raster/frame_writes.h), or a note left out of it,
// fails here rather than only in the web tests.
#include <doctest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "raster/frame.h"
#include "raster/line.h"
#include "raster/marker.h"
#include "raster/wasm/frame_notes_wasm.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"

namespace {

// A value that no drawing routine writes: a pixel that holds anything else was written.
constexpr std::uint32_t kUnwritten = 0x5A5A5A5A;

void StartUnwritten() {
    ResetEditor();
    for (std::uint32_t& pixel : frameBuffer.pixels) pixel = kUnwritten;
    for (std::uint8_t& entry : frameBlockWritten) entry = 0;
}

// What the conversion visits: the pixels of every block noted, found as it finds them.
std::vector<bool> NotedPixels() {
    std::vector<bool> noted(kFramePixelCount, false);
    for (int entry = 0; entry < kFrameBlockCount; ++entry) {
        if (frameBlockWritten[entry] == 0) continue;
        const int first = FirstPixelOfBlock(entry);
        for (int i = 0; i < kFrameBlockPixels; ++i) noted[first + i] = true;
    }
    return noted;
}

// The first few pixels written since StartUnwritten that lie in no noted block.
std::vector<Pixel> UnnotedWrites() {
    constexpr std::size_t kShown = 8;
    const std::vector<bool> noted = NotedPixels();
    std::vector<Pixel> unnoted;
    for (int index = 0; index < kFramePixelCount && unnoted.size() < kShown; ++index) {
        if (frameBuffer.pixels[index] != kUnwritten && !noted[index]) {
            unnoted.push_back({index % kFrameWidth, index / kFrameWidth});
        }
    }
    return unnoted;
}

int WrittenPixels() {
    int count = 0;
    for (std::uint32_t pixel : frameBuffer.pixels) count += pixel != kUnwritten;
    return count;
}

struct SpanCase {
    std::string what;  // text in CAPTURE, unlike a const char*
    int a, b, y;
};

const SpanCase kSpanCases[] = {
    {"one pixel", 300, 300, 40},
    {"inside one block", 17, 30, 41},
    {"across a block boundary", 14, 18, 42},
    {"across many blocks", 3, 1000, 43},
    {"the whole of the last row", 0, 1280, 1023},
    {"the last column alone", 1279, 1279, 0},
    {"ends given right to left", 700, 650, 512},
};

struct LineCase {
    std::string what;
    int x0, y0, x1, y1;
};

const LineCase kLineCases[] = {
    {"steep, down to the right", 100, 10, 130, 900},
    {"shallow, down to the left", 1200, 300, 20, 340},
    {"horizontal across the frame", 0, 700, 1279, 700},
    {"vertical in the last column", 1279, 0, 1279, 1023},
    {"a diagonal corner to corner", 0, 0, 1279, 1023},
    {"a diagonal the other way", 1279, 0, 0, 1023},
    {"runs of two columns", 500, 100, 560, 130},
    {"one pixel", 640, 512, 640, 512},
};

struct MarkerCase {
    std::string what;
    int x, y;  // as signed 16-bit coordinates
};

const MarkerCase kMarkerCases[] = {
    {"in the middle", 640, 512},
    {"clamped at the top left", -3, -7},
    {"clamped at the bottom right", 1279, 1023},
    {"across a block boundary", 18, 300},
};

// Draws each case on a frame of unwritten pixels and holds what it wrote to what it noted.
template <typename Case, std::size_t kCount, typename Draw>
void CheckWritesNoted(const Case (&cases)[kCount], Draw draw) {
    for (const Case& c : cases) {
        CAPTURE(c.what);
        StartUnwritten();
        draw(c);
        CHECK(WrittenPixels() > 0);
        CHECK(UnnotedWrites() == std::vector<Pixel>{});
    }
}

}  // namespace

TEST_CASE("every pixel that a drawing routine writes lies in a block it noted") {
    CheckWritesNoted(kSpanCases, [](const SpanCase& c) { FillSpan(c.a, c.b, c.y); });
    CheckWritesNoted(kLineCases, [](const LineCase& c) { DrawLine(c.x0, c.y0, c.x1, c.y1); });
    CheckWritesNoted(kMarkerCases, [](const MarkerCase& c) { DrawMarker({c.x, c.y}, 3); });
}

// The clear notes nothing: the conversion visits every block whose canvas pixels are not
// background, so a clear may write background alone.
TEST_CASE("the clear writes only background and notes nothing") {
    StartUnwritten();
    ClearFrame();
    CHECK(PixelsNotBackground() == std::vector<Pixel>{});
    int noted = 0;
    for (std::uint8_t entry : frameBlockWritten) noted += entry != 0;
    CHECK(noted == 0);
}

TEST_CASE("a scene pass draws nothing outside its notes, the overlay on and off") {
    const std::uint8_t kAnimating[] = {0, 0xFF};
    for (std::uint8_t animating : kAnimating) {
        CAPTURE(int(animating));
        StartUnwritten();
        curve.animating = animating;
        RenderScene();
        // The notes of the first pass forgotten, as a conversion would; the second closes
        // the seam.
        for (std::uint8_t& entry : frameBlockWritten) entry = 0;
        RenderScene();
        // The pass's clear writes every pixel, background; only what is drawn over it is
        // held to the notes.
        for (std::uint32_t& pixel : frameBuffer.pixels) {
            if (pixel == kBackgroundColour) pixel = kUnwritten;
        }
        CHECK(WrittenPixels() > 0);
        CHECK(UnnotedWrites() == std::vector<Pixel>{});
    }
}
