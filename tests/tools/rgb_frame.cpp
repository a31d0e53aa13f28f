#include "tests/tools/rgb_frame.h"

#include <cstdio>

#include "raster/frame.h"

static_assert(kRgbFrameBytes == kFramePixelCount * 3, "the capture size follows the frame");

RgbFrame CurrentRgbFrame() {
    RgbFrame frame(kRgbFrameBytes);
    std::uint8_t* out = frame.data();
    for (std::uint32_t pixel : frameBuffer.pixels) {
        *out++ = static_cast<std::uint8_t>(pixel >> 16);
        *out++ = static_cast<std::uint8_t>(pixel >> 8);
        *out++ = static_cast<std::uint8_t>(pixel);
    }
    return frame;
}

bool WriteRgbFrame(const RgbFrame& frame, const std::string& path) {
    std::FILE* file = path.empty() ? stdout : std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(frame.data(), 1, frame.size(), file) == frame.size();
    const bool closed = path.empty() ? std::fflush(file) == 0 : std::fclose(file) == 0;
    return written && closed;
}

bool ReadRgbFrame(const std::string& path, RgbFrame& frame) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    frame.assign(kRgbFrameBytes + 1, 0);
    // One byte more than a frame is asked for, so that a longer file is refused as well.
    const std::size_t got = std::fread(frame.data(), 1, frame.size(), file);
    std::fclose(file);
    frame.resize(kRgbFrameBytes);
    return got == static_cast<std::size_t>(kRgbFrameBytes);
}

int CountDifferingPixels(const RgbFrame& a, const RgbFrame& b) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
    }
    return count;
}
