// The frame as a screen capture shows it: 1280 x 1024 pixels of three bytes, red, green,
// blue, rows top to bottom. The pick byte is not part of it, since the window never shows it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRgbFrameBytes = 1280 * 1024 * 3;

using RgbFrame = std::vector<std::uint8_t>;

// The core's frame buffer as it is now.
RgbFrame CurrentRgbFrame();

// An empty path means standard output.
bool WriteRgbFrame(const RgbFrame& frame, const std::string& path);
// False when the file is missing or is not exactly one frame long.
bool ReadRgbFrame(const std::string& path, RgbFrame& frame);

int CountDifferingPixels(const RgbFrame& a, const RgbFrame& b);
