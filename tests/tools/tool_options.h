// The scene tool's command line. Every scene starts from the editor's start-of-run state.
#pragma once
#include <string>
#include <vector>

struct PointPlacement {
    int index;
    int x;
    int y;
};

struct PixelPosition {
    int x;
    int y;
};

struct ToolOptions {
    std::vector<PointPlacement> placements;  // --point I=X,Y, applied in order
    bool animating = false;                  // --animating 0|1
    int passes = 2;                          // --passes N: the first leaves the seam open
    int steps = 0;                           // --steps N: frame-loop passes before those
    bool wholePixels = false;                // --format frame: four bytes a pixel, pick id too
    int timedPasses = 0;                     // --time-passes N: time the scene pass instead
    std::vector<PixelPosition> picks;        // --pick X,Y: print instead of writing the frame
    std::string outPath;                     // --out FILE; standard output otherwise
    std::string capturePath;                 // --find-steps CAPTURE
    int maxSteps = 5000;                     // --max-steps N
};

extern const char kToolUsage[];

// False with a message when an argument is unknown, malformed or outside the frame.
bool ParseToolOptions(int argc, char** argv, ToolOptions& options, std::string& error);
