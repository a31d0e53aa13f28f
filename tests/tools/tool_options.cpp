#include "tests/tools/tool_options.h"

#include <cstdio>
#include <cstring>

#include "curve/curve_state.h"
#include "raster/frame.h"
#include "support/vocabulary.h"

const char kToolUsage[] =
    "usage: render-scene [--point I=X,Y]... [--animating 0|1] [--steps N] [--passes N]\n"
    "                    [--pick X,Y]... [--format rgb|frame] [--out FILE]\n"
    "       render-scene [--point I=X,Y]... [--animating 0|1] --time-passes N\n"
    "       render-scene --find-steps CAPTURE [--animating 0|1] [--max-steps N] [--out FILE]\n"
    "Renders the scene from the start-of-run state with the given points moved, and writes\n"
    "the last pass's frame as raw RGB (1280x1024x3), or prints the pick id and colour at\n"
    "each --pick position. --find-steps prints the number of animation steps after which\n"
    "the frame equals CAPTURE, and --out then receives the closest frame found.\n"
    "--steps runs N passes of the frame loop first, each a scene pass and an animation step.\n"
    "--format frame writes the frame buffer as it lies in memory, 0xIIRRGGBB little-endian.\n"
    "--time-passes prints the fastest of N scene passes in nanoseconds.\n";

namespace {

bool ParseInt(const char* text, int& value) {
    char tail = 0;
    return std::sscanf(text, "%d%c", &value, &tail) == 1;
}

bool ParsePosition(const char* text, PixelPosition& position) {
    char tail = 0;
    return std::sscanf(text, "%d,%d%c", &position.x, &position.y, &tail) == 2 &&
           InsideFrame(position.x, position.y);
}

bool ParsePlacement(const char* text, PointPlacement& placement) {
    char tail = 0;
    return std::sscanf(text, "%d=%d,%d%c", &placement.index, &placement.x, &placement.y, &tail) ==
               3 &&
           placement.index >= 0 && placement.index < kControlPointCount &&
           InsideFrame(placement.x, placement.y);
}

bool ParseFlag(const char* text, bool& flag) {
    if (std::strcmp(text, "0") != 0 && std::strcmp(text, "1") != 0) return false;
    flag = text[0] == '1';
    return true;
}

bool ParseOne(const std::string& name, const char* value, ToolOptions& options) {
    if (name == "--point") {
        PointPlacement placement{};
        if (!ParsePlacement(value, placement)) return false;
        options.placements.push_back(placement);
        return true;
    }
    if (name == "--pick") {
        PixelPosition position{};
        if (!ParsePosition(value, position)) return false;
        options.picks.push_back(position);
        return true;
    }
    if (name == "--animating") return ParseFlag(value, options.animating);
    if (name == "--passes") return ParseInt(value, options.passes) && options.passes >= 1;
    if (name == "--steps") return ParseInt(value, options.steps) && options.steps >= 0;
    if (name == "--time-passes") {
        return ParseInt(value, options.timedPasses) && options.timedPasses >= 1;
    }
    if (name == "--format") {
        options.wholePixels = std::strcmp(value, "frame") == 0;
        return options.wholePixels || std::strcmp(value, "rgb") == 0;
    }
    if (name == "--max-steps") return ParseInt(value, options.maxSteps) && options.maxSteps >= 0;
    if (name == "--out") {
        options.outPath = value;
        return true;
    }
    if (name == "--find-steps") {
        options.capturePath = value;
        return true;
    }
    return false;
}

}  // namespace

bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error) {
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        if (!ParseOne(name, argv[i + 1], options)) {
            error = "bad argument: " + name + " " + argv[i + 1];
            return false;
        }
    }
    return true;
}
