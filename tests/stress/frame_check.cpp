#include "tests/stress/frame_check.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "curve/scene.h"
#include "raster/frame.h"
#include "tests/stress/failure.h"

namespace {

constexpr std::size_t kCaptureBytes = static_cast<std::size_t>(kFramePixelCount) * 3;

std::vector<unsigned char> ReadCapture(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) Fail("cannot open the capture %s", path);
    std::vector<unsigned char> bytes(kCaptureBytes + 1);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != kCaptureBytes) {
        Fail("the capture %s holds %lu bytes, not one frame of %lu", path,
             static_cast<unsigned long>(read), static_cast<unsigned long>(kCaptureBytes));
    }
    bytes.resize(kCaptureBytes);
    return bytes;
}

// The window shows each pixel's low 24 bits: red, green and blue.
std::uint32_t CapturedPixel(const std::vector<unsigned char>& capture, int index) {
    const unsigned char* rgb = &capture[static_cast<std::size_t>(index) * 3];
    return static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 |
           rgb[2];
}

}  // namespace

void CheckShownFrame(const CurveState& record, const char* capturePath) {
    const std::vector<unsigned char> capture = ReadCapture(capturePath);
    curve = record;
    RenderScene();
    RenderScene();

    int differing = 0;
    int first = -1;
    for (int i = 0; i < kFramePixelCount; ++i) {
        if (CapturedPixel(capture, i) != (frameBuffer.pixels[i] & 0x00FFFFFF)) {
            if (first < 0) first = i;
            ++differing;
        }
    }
    if (differing == 0) return;
    Fail(
        "the window shows %d pixels other than the core draws for the editor's points; the "
        "first at (%d, %d) is %06X instead of %06X",
        differing, first % kFrameWidth, first / kFrameWidth, CapturedPixel(capture, first),
        frameBuffer.pixels[first] & 0x00FFFFFF);
}
