// Reading the frame back in tests: pixels by coordinate, the set of pixels that a drawing
// wrote over the background, and whole-frame snapshots to compare passes with.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "raster/frame.h"
#include "support/vocabulary.h"

struct Pixel {
    int x, y;
    bool operator==(const Pixel& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Pixel& other) const { return !(*this == other); }
    // Row by row, left to right: the order in which the frame is scanned.
    bool operator<(const Pixel& other) const { return y != other.y ? y < other.y : x < other.x; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& pixel) {
    return out << "(" << pixel.x << ", " << pixel.y << ")";
}

inline std::ostream& operator<<(std::ostream& out, const std::vector<Pixel>& pixels) {
    out << "{";
    for (std::size_t i = 0; i < pixels.size(); ++i) out << (i ? " " : "") << pixels[i];
    return out << "} (" << pixels.size() << " pixels)";
}

// Columns first..last of one row, both included.
struct Run {
    int y, first, last;
};

inline std::vector<Pixel> PixelsOfRuns(const std::vector<Run>& runs) {
    std::vector<Pixel> pixels;
    for (const Run& run : runs)
        for (int x = run.first; x <= run.last; ++x) pixels.push_back({x, run.y});
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

inline std::uint32_t& PixelAt(int x, int y) { return frameBuffer.pixels[y * kFrameWidth + x]; }

constexpr Box kWholeFrame = {0, 0, kFrameWidth - 1, kFrameHeight - 1};

// Every pixel inside the box that no longer holds the background, in scan order.
inline std::vector<Pixel> PixelsNotBackground(const Box& box = kWholeFrame) {
    std::vector<Pixel> pixels;
    for (int y = box.top; y <= box.bottom; ++y) {
        const std::uint32_t* row = frameBuffer.pixels + y * kFrameWidth;
        for (int x = box.left; x <= box.right; ++x)
            if (row[x] != kBackgroundColour) pixels.push_back({x, y});
    }
    return pixels;
}

inline bool FrameIsBackground() {
    return std::all_of(std::begin(frameBuffer.pixels), std::end(frameBuffer.pixels),
                       [](std::uint32_t pixel) { return pixel == kBackgroundColour; });
}

// Puts the background back under the given pixels, so that a frame can be reused without
// a full clear.
inline void RestoreBackground(const std::vector<Pixel>& pixels) {
    for (const Pixel& pixel : pixels) PixelAt(pixel.x, pixel.y) = kBackgroundColour;
}

using FrameSnapshot = std::vector<std::uint32_t>;

inline FrameSnapshot TakeSnapshot() {
    return FrameSnapshot(std::begin(frameBuffer.pixels), std::end(frameBuffer.pixels));
}

inline std::uint32_t PixelOf(const FrameSnapshot& snapshot, int x, int y) {
    return snapshot[static_cast<std::size_t>(y) * kFrameWidth + x];
}

// The pixels at which two snapshots differ, in scan order.
inline std::vector<Pixel> DifferingPixels(const FrameSnapshot& a, const FrameSnapshot& b) {
    std::vector<Pixel> pixels;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) pixels.push_back({int(i % kFrameWidth), int(i / kFrameWidth)});
    return pixels;
}

inline std::uint32_t MarkerValue(int index) {
    return (static_cast<std::uint32_t>(index) << 24) | kMarkerColour;
}
