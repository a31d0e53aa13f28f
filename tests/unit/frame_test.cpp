// The frame buffer as the pick map: the clear, and PickAt inside and outside the frame.
#include "raster/frame.h"

#include <doctest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "app/message_position.h"
#include "raster/line.h"
#include "raster/marker.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/guarded_frame.h"

bool operator==(FramePoint a, FramePoint b) { return a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& out, FramePoint p) {
    return out << "{" << p.x << ", " << p.y << "}";
}

namespace {

void FillFrame(std::uint32_t value) {
    for (std::uint32_t& pixel : frameBuffer.pixels) pixel = value;
}

}  // namespace

TEST_CASE("ClearFrame fills every pixel with the background and nothing past the frame") {
    ResetEditor();
    FillFrame(0x00FFFFFF);
    ClearFrame();
    CHECK(FrameIsBackground());
    CHECK(frameBuffer.pixels[0] == 0xFF000000);
    CHECK(frameBuffer.pixels[kFramePixelCount - 1] == 0xFF000000);
    CHECK(GuardsIntact());

    int picks = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (PickAt({x, y}) != kNoPick) ++picks;
    CHECK(picks == 0);
}

TEST_CASE("PickAt reads the pixel at x, y; a message's position holds x in its low half") {
    ResetEditor();
    ClearFrame();
    struct Probe {
        int x, y;
        std::uint32_t element;
    };
    // Swapped coordinates, both corners, and the ends of a row, each with its own id.
    const Probe probes[] = {
        {0, 0, 0},       {1279, 1023, 1310719}, {3, 2, 2563},          {2, 3, 3842},
        {1279, 0, 1279}, {0, 1, 1280},          {1278, 1023, 1310718}, {1279, 1022, 1309439}};
    for (int i = 0; i < int(sizeof probes / sizeof probes[0]); ++i) {
        frameBuffer.pixels[probes[i].element] = MarkerValue(i);
    }
    for (int i = 0; i < int(sizeof probes / sizeof probes[0]); ++i) {
        CAPTURE(probes[i].x);
        CAPTURE(probes[i].y);
        CHECK(PickAt({probes[i].x, probes[i].y}) == i);
    }
    CHECK(PickAt(MessagePosition(0)) == 0);
    CHECK(PickAt(MessagePosition(0x03FF04FF)) == 1);  // x = 1279, y = 1023: element 1,310,719
    CHECK(PickAt(MessagePosition(0x00020003)) == 2);  // x = 3, y = 2
}

TEST_CASE("PickAt over what the frame draws: the marker's index, 0 on lines") {
    ResetEditor();
    ClearFrame();
    DrawMarker({100, 200}, 8);
    DrawMarker({300, 200}, 3);
    raster.DrawColour = kCurveColour;
    DrawLine(400, 10, 500, 10);
    raster.DrawColour = kPolygonColour;
    DrawLine(400, 20, 500, 20);

    CHECK(PixelAt(97, 200) == 0x08FF0000);
    CHECK(PickAt({97, 200}) == 8);
    CHECK(PickAt({295, 198}) == 3);
    CHECK(PickAt({450, 10}) == 0);
    CHECK(PickAt({450, 20}) == 0);
    CHECK(PickAt({450, 15}) == kNoPick);
}

TEST_CASE("a line over a marker takes the pick id of DrawColour") {
    ResetEditor();
    ClearFrame();
    DrawMarker({100, 200}, 5);
    raster.DrawColour = 0x07123456;
    DrawLine(90, 200, 110, 200);
    CHECK(PixelAt(97, 200) == 0x07123456);
    CHECK(PickAt({97, 200}) == 7);
    CHECK(PickAt({97, 199}) == 5);
}

TEST_CASE("positions outside the frame pick nothing and read nothing") {
    ResetEditor();
    // Every pixel names point 0, and the guards carry their own top byte: a read that
    // wraps into another row or leaves the frame gives itself away.
    FillFrame(kCurveColour);
    // As the window procedure reads a message's position.
    const std::uint32_t outside[] = {PackPosition(1280, 0),
                                     PackPosition(1280, 1023),
                                     PackPosition(0, 1024),
                                     PackPosition(1279, 1024),
                                     PackPosition(0xFFFF, 0),
                                     PackPosition(0, 0xFFFF),
                                     0xFFFFFFFF,
                                     0x80008000,
                                     0x7FFF7FFF,
                                     0x00008000,
                                     0x80000000,
                                     0x04000000,
                                     0x00000500,
                                     0xFFFF0000,
                                     0x0000FFFF,
                                     0x03FF0500,
                                     0x040004FF};
    for (std::uint32_t position : outside) {
        CAPTURE(position);
        CHECK(PickAt(MessagePosition(position)) == kNoPick);
    }
    // As the page passes a pointer's, anywhere in the 32-bit range.
    const int kMin = std::numeric_limits<std::int32_t>::min();
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const FramePoint far[] = {{kMin, 0},    {0, kMin},           {kMax, 0},  {0, kMax},
                              {kMin, kMin}, {kMax, kMax},        {65536, 0}, {0, 65536},
                              {-65536, 5},  {65536 + 1279, 1023}};
    for (const FramePoint& position : far) {
        CAPTURE(position);
        CHECK(PickAt(position) == kNoPick);
    }
    CHECK(PickAt({1279, 1023}) == 0);
}

namespace {

// Two markers and a polygon edge through the reach of a touch: point 3 at (300, 200)
// draws its square over columns 295..299, rows 198..202; point 5 at (340, 200) over
// 335..339; a green edge runs along row 210; point 1 at (0, 0) is clamped into the
// top-left corner, columns 0..4, rows 3..7.
void DrawTouchScene() {
    ResetEditor();
    ClearFrame();
    raster.DrawColour = kPolygonColour;
    DrawLine(250, 210, 400, 210);
    DrawMarker({300, 200}, 3);
    DrawMarker({340, 200}, 5);
    DrawMarker({0, 0}, 1);
}

}  // namespace

TEST_CASE("NearestMarkerPixel finds the marker pixel nearest a touch, else the touch itself") {
    DrawTouchScene();
    struct Case {
        const char* name;
        int x, y, radius;
        int foundX, foundY;
    };
    const Case cases[] = {
        {"on a marker pixel: that pixel", 297, 200, 22, 297, 200},
        {"right of a square: its nearest column", 309, 200, 22, 299, 200},
        {"below a square, on the polygon: the marker, not the line", 297, 210, 22, 297, 202},
        {"between two squares: the nearer one", 320, 200, 22, 335, 200},
        {"halfway between two squares: the higher id", 317, 200, 22, 335, 200},
        {"a square exactly at the radius is in reach", 299, 222, 20, 299, 202},
        {"a square one pixel past the radius is not", 299, 223, 20, 299, 223},
        {"on the polygon, no square in reach: the line's pixel", 380, 210, 22, 380, 210},
        {"on the background, nothing in reach: the touch", 600, 600, 22, 600, 600},
        {"a disc over the frame's corner reads only inside it", 8, 9, 22, 4, 7},
        {"a touch left of and above the frame", -3, -2, 22, 0, 3},
        {"radius 0 is the pixel alone", 300, 200, 0, 300, 200},
        {"a negative radius is radius 0", 294, 200, -9, 294, 200},
        {"a radius past the largest is the largest", 300 + 40 + kMaxPickRadius, 200, 10000,
         300 + 40 + kMaxPickRadius, 200},
        {"the largest radius reaches that far", 339 + kMaxPickRadius, 200, 10000, 339, 200},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const FramePoint found = NearestMarkerPixel({c.x, c.y}, c.radius);
        CHECK(found == FramePoint{c.foundX, c.foundY});
    }
    // Far outside, at the ends of the 32-bit range, the disc holds nothing.
    const int kMin = std::numeric_limits<std::int32_t>::min();
    const int kMax = std::numeric_limits<std::int32_t>::max();
    const FramePoint far[] = {{kMin, kMin},
                              {kMax, kMax},
                              {kMax, 200},
                              {300, kMin},
                              {-kMaxPickRadius - 1, 5},
                              {4, kFrameHeight + kMaxPickRadius}};
    for (const FramePoint& position : far) {
        CAPTURE(position);
        CHECK(NearestMarkerPixel(position, 10000) == position);
    }
    // Just within the largest reach of the top-left square's corner pixel (0, 3).
    CHECK(NearestMarkerPixel({-kMaxPickRadius, 3}, 10000) == FramePoint{0, 3});
    CHECK(GuardsIntact());
}

TEST_CASE("a touch picks through NearestMarkerPixel what the frame shows there") {
    DrawTouchScene();
    // The square's id, not the polygon's 0 that lies under the finger.
    CHECK(PickAt({297, 210}) == 0);
    CHECK(PickAt(NearestMarkerPixel({297, 210}, 22)) == 3);
    CHECK(PickAt(NearestMarkerPixel({380, 210}, 22)) == 0);
    CHECK(PickAt(NearestMarkerPixel({600, 600}, 22)) == kNoPick);
}

namespace {

// One marker pixel of the given point, as a square's pixel is.
void PutMarkerPixel(int x, int y, PickId id) {
    frameBuffer.pixels[y * kFrameWidth + x] = static_cast<std::uint32_t>(id) << 24 | kMarkerColour;
}

}  // namespace

TEST_CASE("a touch reaches a marker pixel on the disc's edge and none past it, on every side") {
    // Around (500, 500) with radius 10: a pixel at squared distance 100 is in reach, one at
    // 101, such as (10, 1) away, is not, for point 0 as for any other.
    const int cx = 500, cy = 500, radius = 10;
    struct Case {
        int dx, dy;
        bool inReach;
    };
    const Case cases[] = {
        {10, 0, true},   {-10, 0, true},  {0, 10, true},    {0, -10, true},   {6, 8, true},
        {-8, -6, true},  {11, 0, false},  {-11, 0, false},  {0, 11, false},   {0, -11, false},
        {10, 1, false},  {10, -1, false}, {-10, 1, false},  {-10, -1, false}, {1, 10, false},
        {-1, 10, false}, {1, -10, false}, {-1, -10, false}, {7, 8, false},    {-8, -7, false},
    };
    for (const PickId id : {PickId(0), PickId(1), PickId(8)}) {
        for (const Case& c : cases) {
            CAPTURE(int(id));
            CAPTURE(c.dx);
            CAPTURE(c.dy);
            ResetEditor();
            ClearFrame();
            PutMarkerPixel(cx + c.dx, cy + c.dy, id);
            const FramePoint found = NearestMarkerPixel({cx, cy}, radius);
            CHECK(found == (c.inReach ? FramePoint{cx + c.dx, cy + c.dy} : FramePoint{cx, cy}));
        }
    }
}

TEST_CASE("of two marker pixels at the same distance a touch takes the higher id") {
    struct Case {
        int firstDx, secondDx;  // the first lies before the second in the frame's order
        PickId firstId, secondId;
        int foundDx;
    };
    const Case cases[] = {
        {-10, 10, 6, 2, -10}, {-10, 10, 2, 6, 10}, {-10, 10, 0, 1, 10},
        {-10, 10, 1, 0, -10}, {-3, 3, 0, 8, 3},    {-3, 3, 8, 0, -3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.firstDx);
        CAPTURE(int(c.firstId));
        CAPTURE(int(c.secondId));
        ResetEditor();
        ClearFrame();
        PutMarkerPixel(500 + c.firstDx, 500, c.firstId);
        PutMarkerPixel(500 + c.secondDx, 500, c.secondId);
        CHECK(NearestMarkerPixel({500, 500}, 10) == FramePoint{500 + c.foundDx, 500});
    }
}

TEST_CASE("a touch at the frame's edges reads nothing past them") {
    const std::uint32_t marker0 = kMarkerColour;
    ResetEditor();
    ClearFrame();
    // Past the right edge lies the next row's start, past the left the row before's end.
    PutMarkerPixel(0, 501, 0);
    PutMarkerPixel(1279, 299, 0);
    CHECK(NearestMarkerPixel({1279, 500}, 10) == FramePoint{1279, 500});
    CHECK(NearestMarkerPixel({0, 300}, 10) == FramePoint{0, 300});
    // Past the bottom and the top lie the guard bands: marker pixels there, for the test.
    editorGuardedFrame.after[640] = marker0;
    editorGuardedFrame.after[kFrameWidth + 700] = marker0;
    editorGuardedFrame.before[kGuardPixels - kFrameWidth + 640] = marker0;
    CHECK(NearestMarkerPixel({640, 1023}, 10) == FramePoint{640, 1023});
    CHECK(NearestMarkerPixel({700, 1023}, 10) == FramePoint{700, 1023});
    CHECK(NearestMarkerPixel({640, 0}, 10) == FramePoint{640, 0});
    FillGuards();

    // What lies inside the frame at its edges is in reach.
    PutMarkerPixel(1279, 1023, 4);
    PutMarkerPixel(1279, 0, 5);
    PutMarkerPixel(0, 1023, 6);
    CHECK(NearestMarkerPixel({1275, 1020}, 10) == FramePoint{1279, 1023});
    CHECK(NearestMarkerPixel({1275, 3}, 10) == FramePoint{1279, 0});
    CHECK(NearestMarkerPixel({3, 1020}, 10) == FramePoint{0, 1023});
    CHECK(GuardsIntact());
}
