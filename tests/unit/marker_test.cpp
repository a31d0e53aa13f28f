// Marker squares: where the clamp puts them, what they write, and what they leave alone.
#include "raster/marker.h"

#include <doctest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/frame.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/guarded_frame.h"

namespace {

struct MarkerCase {
    std::string fault;  // text in CAPTURE, unlike a const char*
    int x, y;           // as signed 16-bit coordinates
    std::uint8_t index;
    int left, top;  // the square's top-left pixel; it is 5 by 5
};

const MarkerCase kMarkerCases[] = {
    {"the square is centred on the point's column instead of lying left of it", 100, 200, 3, 95,
     198},
    {"a point at the origin is not clamped to (5, 5)", 0, 0, 0, 0, 3},
    {"the bottom-right corner is not clamped to (1275, 1019)", 1279, 1023, 1, 1270, 1017},
    {"x and y are clamped together instead of on their own", 2, 1023, 2, 0, 1017},
    {"negative coordinates are read as large unsigned values", -3, -7, 4, 0, 3},
    {"the pick id is cut to fewer than four bits", 640, 512, 8, 635, 510},
    {"the low clamp bound is off by one", 5, 5, 5, 0, 3},
    {"the high clamp bound is off by one", 1275, 1019, 6, 1270, 1017},
    {"a point near the left edge is moved off its own square", 2, 100, 7, 0, 98},
    {"the largest 16-bit coordinates are not clamped", 0x7FFF, 0x7FFF, 8, 1270, 1017},
    {"the smallest 16-bit coordinates are not clamped", -0x8000, -0x8000, 0, 0, 3},
};

std::vector<Pixel> SquareAt(int left, int top) {
    return PixelsOfRuns({{top, left, left + 4},
                         {top + 1, left, left + 4},
                         {top + 2, left, left + 4},
                         {top + 3, left, left + 4},
                         {top + 4, left, left + 4}});
}

}  // namespace

TEST_CASE("DrawMarker writes exactly its clamped 5 by 5 square in the marker value") {
    ResetEditor();
    for (const MarkerCase& c : kMarkerCases) {
        CAPTURE(c.fault);
        ClearFrame();
        raster.DrawColour = 0x12345678;
        DrawMarker({c.x, c.y}, c.index);
        const std::vector<Pixel> written = PixelsNotBackground();
        CHECK(written == SquareAt(c.left, c.top));
        int wrongValue = 0, wrongPick = 0;
        for (const Pixel& p : written) {
            if (PixelAt(p.x, p.y) != MarkerValue(c.index)) ++wrongValue;
            if (PickAt({p.x, p.y}) != c.index) ++wrongPick;
        }
        CHECK(wrongValue == 0);
        CHECK(wrongPick == 0);
        CHECK(raster.DrawColour == 0x12345678);
    }
    CHECK(GuardsIntact());
}

TEST_CASE("a marker pixel of point 8 shows the same red as one of point 0") {
    ResetEditor();
    ClearFrame();
    DrawMarker({100, 100}, 0);
    DrawMarker({200, 100}, 8);
    CHECK(PixelAt(97, 100) == 0x00FF0000);
    CHECK(PixelAt(197, 100) == 0x08FF0000);
    CHECK((PixelAt(97, 100) & 0x00FFFFFF) == (PixelAt(197, 100) & 0x00FFFFFF));
}

TEST_CASE("the point's own pixel is not part of its square once the clamp leaves it") {
    ResetEditor();
    const Pixel points[] = {{5, 5}, {100, 200}, {1275, 1019}, {640, 5}};
    for (const Pixel& point : points) {
        CAPTURE(point);
        ClearFrame();
        DrawMarker({point.x, point.y}, 2);
        CHECK(PickAt({point.x, point.y}) == kNoPick);
        CHECK(PickAt({point.x - 1, point.y}) == 2);
    }
    // Near the left edge the clamp moves the square under the point.
    ClearFrame();
    DrawMarker({2, 100}, 2);
    CHECK(PickAt({2, 100}) == 2);
}

TEST_CASE("overlapping markers: the one drawn later owns the shared pixels") {
    ResetEditor();
    ClearFrame();
    PixelAt(50, 50) = kCurveColour;
    DrawMarker({100, 300}, 3);
    DrawMarker({103, 300}, 4);
    for (int x = 95; x <= 97; ++x) CHECK(PickAt({x, 300}) == 3);
    for (int x = 98; x <= 102; ++x) CHECK(PickAt({x, 300}) == 4);
    CHECK(PickAt({103, 300}) == kNoPick);
    CHECK(PixelsNotBackground().size() == 25 + 15 + 1);

    // The writes replace whatever lies below, lines included.
    raster.DrawColour = kPolygonColour;
    for (int x = 90; x < 110; ++x) PixelAt(x, 299) = kPolygonColour;
    DrawMarker({100, 300}, 3);
    for (int x = 95; x <= 99; ++x) CHECK(PixelAt(x, 299) == MarkerValue(3));
    CHECK(PixelAt(100, 299) == kPolygonColour);
    CHECK(PixelAt(94, 299) == kPolygonColour);
    CHECK(raster.DrawColour == kPolygonColour);
}
