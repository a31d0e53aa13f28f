// Spans and lines: the exact pixels of the reference cases, the same pixels whichever end
// comes first, and no write outside the frame or across a row for any input at all.
#include "raster/line.h"

#include <doctest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/frame.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/guarded_frame.h"

namespace {

// Colours the cases are drawn in: any value is a valid DrawColour, top byte included.
const std::uint32_t kDrawColours[] = {0x5A3C96E1, 0x00000000, 0xFFFFFFFF, 0x08FF0000};

// The pixels a line writes on a cleared frame, in scan order.
std::vector<Pixel> PixelsOfLine(int x0, int y0, int x1, int y1) {
    ClearFrame();
    DrawLine(x0, y0, x1, y1);
    return PixelsNotBackground();
}

bool EveryPixelIs(const std::vector<Pixel>& pixels, std::uint32_t value) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [value](const Pixel& p) { return PixelAt(p.x, p.y) == value; });
}

struct Line {
    int x0, y0, x1, y1;
};

struct LineCase {
    std::string fault;  // what goes wrong if this case fails; text in CAPTURE, unlike a const char*
    Line line;
    std::vector<Run> runs;
};

const LineCase kLineCases[] = {
    {"a horizontal line draws its far end", {2, 3, 6, 3}, {{3, 2, 5}}},
    {"a line whose ends coincide is not one pixel", {5, 5, 5, 5}, {{5, 5, 5}}},
    {"a vertical line loses an end row",
     {2, 1, 2, 4},
     {{1, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}}},
    {"the divisor is the distance yb - ys instead of the row count",
     {0, 0, 4, 4},
     {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 2, 2}, {4, 3, 3}}},
    {"the walk starts from the lower end, or draws the end with the larger x",
     {4, 0, 0, 4},
     {{0, 3, 3}, {1, 2, 2}, {2, 2, 2}, {3, 1, 1}, {4, 0, 0}}},
    {"the start is not offset by just under half a column", {0, 0, 1, 1}, {{0, 0, 0}, {1, 0, 0}}},
    {"a run takes the column of acc and next the wrong way round, or runs overlap",
     {0, 0, 10, 1},
     {{0, 0, 4}, {1, 5, 9}}},
    {"a shallow line's runs leave a gap or overlap",
     {0, 0, 7, 2},
     {{0, 0, 1}, {1, 2, 4}, {2, 5, 6}}},
    {"a steep line loses its far end although it advances less than half a column",
     {0, 0, 1, 5},
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 1}, {5, 1, 1}}},
    {"the walk from the upper end steps the wrong way when x decreases",
     {3, 0, 0, 6},
     {{0, 3, 3}, {1, 2, 2}, {2, 2, 2}, {3, 1, 1}, {4, 1, 1}, {5, 0, 0}, {6, 0, 0}}},
    {"the division of a negative extent rounds toward minus infinity, not toward zero",
     {1, 0, 0, 5},
     {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}},
    {"a horizontal line ending at the bottom-right pixel writes it",
     {1279, 1023, 1278, 1023},
     {{1023, 1278, 1278}}},
    {"a line down the last column wraps into the next row or is dropped",
     {1279, 1020, 1279, 1023},
     {{1020, 1279, 1279}, {1021, 1279, 1279}, {1022, 1279, 1279}, {1023, 1279, 1279}}},
    {"a line in the top row from the last column is dropped",
     {1279, 0, 1276, 0},
     {{0, 1276, 1278}}},
    {"a line across the whole bottom row is dropped", {0, 1023, 1279, 1023}, {{1023, 0, 1278}}},
};

}  // namespace

TEST_CASE("DrawLine writes exactly the pixels of each reference case, in both end orders") {
    ResetEditor();
    int drawn = 0;
    for (const LineCase& c : kLineCases) {
        const std::vector<Pixel> expected = PixelsOfRuns(c.runs);
        for (int order = 0; order < 2; ++order, ++drawn) {
            const std::uint32_t colour = kDrawColours[drawn % 4];
            raster.DrawColour = colour;
            const Line& l = c.line;
            const std::vector<Pixel> written = order == 0 ? PixelsOfLine(l.x0, l.y0, l.x1, l.y1)
                                                          : PixelsOfLine(l.x1, l.y1, l.x0, l.y0);
            CAPTURE(c.fault);
            CAPTURE(order);
            CHECK(written == expected);
            CHECK(EveryPixelIs(written, colour));
            CHECK(raster.DrawColour == colour);
        }
    }
    CHECK(GuardsIntact());
}

TEST_CASE("a long steep line: one pixel per row over 1,001 rows, the far end left out") {
    ResetEditor();
    raster.DrawColour = kCurveColour;
    for (int order = 0; order < 2; ++order) {
        CAPTURE(order);
        const std::vector<Pixel> written =
            order == 0 ? PixelsOfLine(0, 0, 500, 1000) : PixelsOfLine(500, 1000, 0, 0);
        CHECK(written.size() == 1001);
        if (written.size() != 1001) continue;
        int badRows = 0;
        for (int y = 0; y <= 1000; ++y) {
            const Pixel& p = written[y];
            const bool stepOk =
                y == 0 || (p.x - written[y - 1].x == 0 || p.x - written[y - 1].x == 1);
            if (p.y != y || !stepOk) ++badRows;
        }
        CHECK(badRows == 0);
        CHECK(written.front() == Pixel{0, 0});
        CHECK(written.back() == Pixel{499, 1000});
    }
}

TEST_CASE("the frame's diagonal: one run per row, tiling columns 0 to 1278") {
    ResetEditor();
    raster.DrawColour = kPolygonColour;
    for (int order = 0; order < 2; ++order) {
        CAPTURE(order);
        const std::vector<Pixel> written =
            order == 0 ? PixelsOfLine(0, 0, 1279, 1023) : PixelsOfLine(1279, 1023, 0, 0);
        CHECK(written.size() == 1279);
        // In scan order, a run per row that starts where the row above stopped.
        int breaks = 0, rowsSeen = 0, lastRow = -1;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i].x != int(i)) ++breaks;
            if (written[i].y != lastRow) {
                if (written[i].y != lastRow + 1) ++breaks;
                lastRow = written[i].y;
                ++rowsSeen;
            }
        }
        CHECK(breaks == 0);
        CHECK(rowsSeen == 1024);

        const std::vector<Pixel> corners = {{0, 0},       {1, 1},       {2, 2},       {3, 2},
                                            {1275, 1021}, {1276, 1021}, {1277, 1022}, {1278, 1023}};
        for (const Pixel& p : corners) {
            CAPTURE(p);
            CHECK(PixelAt(p.x, p.y) == kPolygonColour);
        }
        CHECK(PixelAt(1279, 1023) == kBackgroundColour);
        CHECK(PixelAt(4, 2) == kBackgroundColour);
    }
}

TEST_CASE("FillSpan: columns lo to hi - 1, or the one pixel when the ends meet") {
    struct SpanCase {
        std::string fault;
        int a, b, y;
        Run run;
    };
    const SpanCase cases[] = {
        {"ends given high first are not ordered", 7, 3, 9, {9, 3, 6}},
        {"column hi is written", 3, 7, 9, {9, 3, 6}},
        {"equal ends write nothing", 4, 4, 0, {0, 4, 4}},
        {"a span of one column writes two", 4, 5, 1023, {1023, 4, 4}},
        {"the last pixel of a row wraps into the next row", 1279, 1279, 0, {0, 1279, 1279}},
        {"a span up to the right edge is lost", 1275, 1279, 1023, {1023, 1275, 1278}},
        {"a whole row", 1279, 0, 512, {512, 0, 1278}},
    };
    ResetEditor();
    int drawn = 0;
    for (const SpanCase& c : cases) {
        const std::uint32_t colour = kDrawColours[drawn++ % 4];
        raster.DrawColour = colour;
        ClearFrame();
        FillSpan(c.a, c.b, c.y);
        const std::vector<Pixel> written = PixelsNotBackground();
        CAPTURE(c.fault);
        CHECK(written == PixelsOfRuns({c.run}));
        CHECK(EveryPixelIs(written, colour));
    }
    CHECK(GuardsIntact());
}

TEST_CASE("spans and lines that would leave the frame are dropped whole") {
    struct OutsideCase {
        std::string what;
        int x0, y0, x1, y1;
    };
    // For spans, x0 and x1 are the ends and y0 the row.
    const OutsideCase cases[] = {
        {"negative left end", -1, 10, 5, 10},
        {"negative right end", 5, 10, -1, 10},
        {"run past the last column would wrap into the next row", 1279, 5, 1281, 5},
        {"first column past the frame", 1280, 0, 1280, 0},
        {"row above the frame", 0, -1, 5, -1},
        {"row below the frame", 0, 1024, 5, 1024},
        {"last pixel of the frame plus one", 1279, 1023, 1281, 1023},
        {"ends far apart would overflow a signed count", INT_MIN, 3, INT_MAX, 3},
        {"both ends far right", INT_MAX, 3, INT_MAX, 3},
        {"row far down", 0, INT_MAX, 5, INT_MAX},
        {"row far up", 0, INT_MIN, 5, INT_MIN},
        {"x with the 16-bit sign bit set", 0x8000, 7, 0x8001, 7},
        {"x that is in range in its low 16 bits only", 0x10005, 7, 0x10009, 7},
    };
    ResetEditor();
    raster.DrawColour = kCurveColour;
    ClearFrame();
    for (const OutsideCase& c : cases) {
        CAPTURE(c.what);
        FillSpan(c.x0, c.x1, c.y0);
        CHECK(FrameIsBackground());
        DrawLine(c.x0, c.y0, c.x1, c.y1);
        CHECK(FrameIsBackground());
        DrawLine(c.x1, c.y1, c.x0, c.y0);
        CHECK(FrameIsBackground());
    }
    // Lines with one end inside and one outside.
    const OutsideCase lines[] = {
        {"steep line one row past the bottom", 10, 10, 12, 1024},
        {"shallow line one column past the right", 10, 10, 1280, 12},
        {"line to the far corner of the 16-bit range", 0, 0, 0x7FFF, 0x7FFF},
        {"line whose x step would overflow 16.16", 0, 0, INT_MAX, 1},
        {"line to a negative row", 100, 100, 90, -5},
    };
    for (const OutsideCase& c : lines) {
        CAPTURE(c.what);
        DrawLine(c.x0, c.y0, c.x1, c.y1);
        CHECK(FrameIsBackground());
        DrawLine(c.x1, c.y1, c.x0, c.y0);
        CHECK(FrameIsBackground());
    }
    CHECK(GuardsIntact());
}

namespace {

int RandomCoordinate(std::mt19937& random, int size) {
    return std::uniform_int_distribution<int>(0, size - 1)(random);
}

// A random line inside the frame: half of them short, where the rounding cases gather,
// half of them spanning the frame.
Line RandomLineInside(std::mt19937& random) {
    const int x0 = RandomCoordinate(random, kFrameWidth);
    const int y0 = RandomCoordinate(random, kFrameHeight);
    if (random() % 2 == 0) {
        return {x0, y0, RandomCoordinate(random, kFrameWidth),
                RandomCoordinate(random, kFrameHeight)};
    }
    std::uniform_int_distribution<int> offset(-24, 24);
    const int x1 = std::min(std::max(x0 + offset(random), 0), kFrameWidth - 1);
    const int y1 = std::min(std::max(y0 + offset(random), 0), kFrameHeight - 1);
    return {x0, y0, x1, y1};
}

Box BoxOf(const Line& line) {
    return {std::min(line.x0, line.x1), std::min(line.y0, line.y1), std::max(line.x0, line.x1),
            std::max(line.y0, line.y1)};
}

// True when every row of the box holds exactly one unbroken run of the given pixels, which
// are in scan order.
bool OneRunPerRow(const std::vector<Pixel>& pixels, const Box& box) {
    int expectedRow = box.top;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool continuesRun = i > 0 && pixels[i].y == pixels[i - 1].y;
        if (continuesRun) {
            if (pixels[i].x != pixels[i - 1].x + 1) return false;
        } else {
            if (pixels[i].y != expectedRow) return false;
            ++expectedRow;
        }
    }
    return expectedRow == box.bottom + 1;
}

// Draws the line and takes back what it wrote inside its bounding box; anything written
// outside the box is left behind for FrameIsBackground to find.
std::vector<Pixel> DrawAndCollect(const Line& line) {
    DrawLine(line.x0, line.y0, line.x1, line.y1);
    const std::vector<Pixel> written = PixelsNotBackground(BoxOf(line));
    RestoreBackground(written);
    return written;
}

}  // namespace

TEST_CASE("property: random lines inside the frame give the same pixels in both end orders") {
    ResetEditor();
    raster.DrawColour = kCurveColour;
    ClearFrame();
    std::mt19937 random(1729);
    constexpr int kBatches = 40, kLinesPerBatch = 40;
    int failures = 0;
    for (int batch = 0; batch < kBatches && failures < 5; ++batch) {
        Line lines[kLinesPerBatch];
        for (Line& line : lines) {
            line = RandomLineInside(random);
            const std::vector<Pixel> forward = DrawAndCollect(line);
            const std::vector<Pixel> backward =
                DrawAndCollect({line.x1, line.y1, line.x0, line.y0});
            const bool sameBothWays = forward == backward;
            const bool runsOk = OneRunPerRow(forward, BoxOf(line));
            if (!sameBothWays || !runsOk) {
                ++failures;
                FAIL_CHECK(
                    (sameBothWays ? "a row without exactly one run: " : "end order matters: ")
                    << "CHECK(PixelsOfLine(" << line.x0 << ", " << line.y0 << ", " << line.x1
                    << ", " << line.y1 << ") == PixelsOfLine(" << line.x1 << ", " << line.y1 << ", "
                    << line.x0 << ", " << line.y0 << "));");
            }
        }
        // Whatever a line wrote outside its own box is still there.
        if (!FrameIsBackground()) {
            for (const Line& line : lines) {
                ClearFrame();
                DrawAndCollect(line);
                if (!FrameIsBackground()) {
                    ++failures;
                    FAIL_CHECK("writes outside its rows or columns: DrawLine("
                               << line.x0 << ", " << line.y0 << ", " << line.x1 << ", " << line.y1
                               << ");");
                }
            }
            ClearFrame();
        }
    }
    CHECK(failures == 0);
    CHECK(GuardsIntact());
}

namespace {

// Any 32-bit value, but mostly the ones that break careless bounds tests: the frame's
// edges and one past them, values whose low 16 bits lie inside the frame, the sign bits.
std::int32_t HostileCoordinate(std::mt19937& random) {
    static const std::int32_t kEdges[] = {
        0,           1,        -1,      -2,      1278,        1279,        1280,       1281,
        1022,        1023,     1024,    1025,    0x7FFF,      0x8000,      0xFFFF,     0x10000,
        0x10000 + 5, -0x10000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 0x40000000, -0x7FFF};
    switch (random() % 4) {
        case 0:
            return kEdges[random() % (sizeof kEdges / sizeof kEdges[0])];
        case 1:
            return static_cast<std::int32_t>(random());
        case 2:
            return RandomCoordinate(random, kFrameWidth);
        default:
            return RandomCoordinate(random, kFrameHeight);
    }
}

struct Call {
    bool isSpan;
    std::int32_t a, b, c, d;  // FillSpan(a, b, c) or DrawLine(a, b, c, d)
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    if (call.isSpan)
        return out << "FillSpan(" << call.a << ", " << call.b << ", " << call.c << ");";
    return out << "DrawLine(" << call.a << ", " << call.b << ", " << call.c << ", " << call.d
               << ");";
}

// The rectangle a call may write, empty (left > right) when it may write nothing: a span
// stays in its own row between its ends, a line with both ends in the frame in its rows and
// columns, and any other line writes nothing.
Box AllowedBox(const Call& call) {
    const Box nothing = {1, 0, 0, 0};
    if (call.isSpan) {
        if (call.c < 0 || call.c >= kFrameHeight) return nothing;
        const int left = std::max(std::min(call.a, call.b), 0);
        const int right = std::min(std::max(call.a, call.b), kFrameWidth - 1);
        return left <= right ? Box{left, call.c, right, call.c} : nothing;
    }
    if (!InsideFrame(call.a, call.b) || !InsideFrame(call.c, call.d)) return nothing;
    return BoxOf({call.a, call.b, call.c, call.d});
}

void Perform(const Call& call) {
    if (call.isSpan) {
        FillSpan(call.a, call.b, call.c);
    } else {
        DrawLine(call.a, call.b, call.c, call.d);
    }
}

}  // namespace

TEST_CASE("property: no input at all writes outside the frame, its rows or its columns") {
    ResetEditor();
    raster.DrawColour = 0x00FFFFFF;
    ClearFrame();
    std::mt19937 random(4242);
    constexpr int kBatches = 100, kCallsPerBatch = 100;
    int failures = 0, inside = 0;
    for (int batch = 0; batch < kBatches && failures < 5; ++batch) {
        Call calls[kCallsPerBatch];
        for (Call& call : calls) {
            call = {random() % 2 == 0, HostileCoordinate(random), HostileCoordinate(random),
                    HostileCoordinate(random), HostileCoordinate(random)};
            Perform(call);
            const Box box = AllowedBox(call);
            if (box.left <= box.right) {
                ++inside;
                RestoreBackground(PixelsNotBackground(box));
            }
            if (!GuardsIntact()) {
                ++failures;
                FAIL_CHECK("writes outside the frame buffer: " << call);
                FillGuards();
            }
        }
        if (!FrameIsBackground()) {
            for (const Call& call : calls) {
                ClearFrame();
                Perform(call);
                const Box box = AllowedBox(call);
                if (box.left <= box.right) RestoreBackground(PixelsNotBackground(box));
                if (!FrameIsBackground()) {
                    ++failures;
                    FAIL_CHECK("writes outside its own rows and columns: " << call);
                }
            }
            ClearFrame();
        }
    }
    CHECK(failures == 0);
    // The draw above must have exercised both kinds of input.
    CHECK(inside > 100);
    CHECK(inside < kBatches * kCallsPerBatch - 1000);
}
