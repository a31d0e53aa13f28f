// The scene tool: renders a scene with the core exactly as one lane width's program
// would show it, so that end-to-end tests can compare a window pixel for pixel.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/frame_pass.h"
#include "editor/variant.h"
#include "raster/frame.h"
#include "support/vocabulary.h"
#include "tests/tools/animation_search.h"
#include "tests/tools/rgb_frame.h"
#include "tests/tools/tool_options.h"

namespace {

constexpr int kUsageExitCode = 2;

int Fail(const std::string& message) {
    std::fprintf(stderr, "render-scene: %s\n", message.c_str());
    return 1;
}

int WriteFrame(const RgbFrame& frame, const std::string& path) {
    if (WriteRgbFrame(frame, path)) return 0;
    return Fail("cannot write " + (path.empty() ? "standard output" : path) + ": " +
                std::strerror(errno));
}

// The frame pass with nothing around it: no window to copy to, no pause, no message.
struct ToolPlatform {
    void CopyFrame() {}
    void Pause() {}
    bool MessageWaiting() { return false; }
    bool TakeMessage() { return false; }
    void Dispatch() {}
};

// Every step is a frame pass with the animation on, whatever --animating says: a pass
// carries only the points and the curve's last point on to the next, and neither depends
// on the flag. Then the points as they are, drawn --passes times.
void RenderPlacedScene(const ToolOptions& options) {
    for (const PointPlacement& placement : options.placements) {
        curve.controlPoints[placement.index] = {static_cast<std::int16_t>(placement.x),
                                                static_cast<std::int16_t>(placement.y)};
    }
    ToolPlatform platform;
    curve.animating = 0xFF;
    for (int step = 0; step < options.steps; ++step) RunFramePass(platform);
    curve.animating = options.animating ? 0xFF : 0;
    for (int pass = 0; pass < options.passes; ++pass) RenderScene();
}

// The whole frame buffer, pick ids included, in the byte order of the program's memory.
std::vector<std::uint8_t> WholePixels() {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frameBuffer.pixels);
    return std::vector<std::uint8_t>(bytes, bytes + sizeof frameBuffer.pixels);
}

// The fastest pass counts: the others were slowed by whatever else ran on the machine.
void TimeScenePasses(int passes) {
    long long fastest = -1;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        RenderScene();
        const auto stop = std::chrono::steady_clock::now();
        const long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(stop - start).count();
        if (fastest < 0 || ns < fastest) fastest = ns;
    }
    std::printf("%lld\n", fastest);
}

void PrintPicks(const ToolOptions& options) {
    for (const PixelPosition& position : options.picks) {
        const std::uint32_t pixel = frameBuffer.pixels[position.y * kFrameWidth + position.x];
        std::printf("%d,%d id=%u rgb=%06x\n", position.x, position.y,
                    PickAt({position.x, position.y}), pixel & 0xFFFFFF);
    }
}

int FindSteps(const ToolOptions& options) {
    RgbFrame capture;
    if (!ReadRgbFrame(options.capturePath, capture)) {
        return Fail(options.capturePath + " is not a 1280x1024 raw RGB capture");
    }
    const AnimationMatch match = FindAnimationSteps(capture, options.animating, options.maxSteps);
    if (!options.outPath.empty() && WriteFrame(match.frame, options.outPath) != 0) return 1;
    if (match.differingPixels == 0) {
        std::printf("%d\n", match.steps);
        return 0;
    }
    return Fail("no frame of up to " + std::to_string(options.maxSteps) +
                " animation steps equals the capture; the closest, after " +
                std::to_string(match.steps) + " steps, differs in " +
                std::to_string(match.differingPixels) + " pixels");
}

}  // namespace

int main(int argc, char** argv) {
    if (!VariantRunsHere()) {
        std::fprintf(stderr, "render-scene: this processor cannot run the %d-lane evaluator\n",
                     kLanes);
        return kSkipExitCode;
    }
    ToolOptions options;
    std::string error;
    if (!ParseToolOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "render-scene: %s\n%s", error.c_str(), kToolUsage);
        return kUsageExitCode;
    }
    if (!options.capturePath.empty()) return FindSteps(options);
    RenderPlacedScene(options);
    if (options.timedPasses > 0) {
        TimeScenePasses(options.timedPasses);
        return 0;
    }
    if (!options.picks.empty()) {
        PrintPicks(options);
        return 0;
    }
    if (options.wholePixels) return WriteFrame(WholePixels(), options.outPath);
    return WriteFrame(CurrentRgbFrame(), options.outPath);
}
