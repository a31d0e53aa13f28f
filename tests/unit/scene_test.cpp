// The scene pass drawn for real: what a frame holds, layer over layer, and how passes
// relate to each other.
#include "curve/scene.h"

#include <doctest.h>

#include <cstdint>
#include <vector>

#include "curve/curve_state.h"
#include "raster/frame.h"
#include "raster/line.h"
#include "support/vocabulary.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/guarded_frame.h"

namespace {

// The index of the marker that owns the pixel, the highest of those covering it, or -1.
int MarkerOwning(int x, int y) {
    for (int k = kControlPointCount - 1; k >= 0; --k)
        if (MarkerSquare(curve.controlPoints[k]).Covers(x, y)) return k;
    return -1;
}

// The polygon loop stated again on purpose: what the scene must show under the markers.
FrameSnapshot PolygonAlone() {
    ClearFrame();
    raster.DrawColour = kPolygonColour;
    for (int k = 0; k < kControlPointCount; ++k) {
        const ControlPoint& from = curve.controlPoints[k];
        const ControlPoint& to = curve.controlPoints[SegmentPointIndex(k, 1)];
        DrawLine(from.x, from.y, to.x, to.y);
    }
    return TakeSnapshot();
}

FrameSnapshot RenderedSnapshot() {
    RenderScene();
    return TakeSnapshot();
}

bool IsMarkerValue(std::uint32_t pixel) {
    return (pixel & 0x00FFFFFF) == kMarkerColour && (pixel >> 24) < kControlPointCount;
}

}  // namespace

TEST_CASE("the initial scene: the curve, the polygon over it and the markers over both") {
    ResetEditor();
    RenderScene();  // closes the seam for the passes below
    curve.animating = 0xFF;
    const FrameSnapshot curveAlone = RenderedSnapshot();
    curve.animating = 0;
    const FrameSnapshot polygonAlone = PolygonAlone();
    const FrameSnapshot frame = RenderedSnapshot();

    int wrong = 0, crossings = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int marker = MarkerOwning(x, y);
            const bool onPolygon = PixelOf(polygonAlone, x, y) == kPolygonColour;
            const bool onCurve = PixelOf(curveAlone, x, y) == kCurveColour;
            std::uint32_t expected = kBackgroundColour;
            if (onCurve) expected = kCurveColour;
            if (onPolygon) expected = kPolygonColour;
            if (marker >= 0) expected = MarkerValue(marker);
            if (onCurve && onPolygon && marker < 0) ++crossings;
            if (PixelOf(frame, x, y) != expected && ++wrong <= 5) {
                FAIL_CHECK("pixel (" << x << ", " << y << ") is " << std::hex
                                     << PixelOf(frame, x, y) << ", expected " << expected);
            }
        }
    }
    CHECK(wrong == 0);
    CHECK(crossings > 0);
    CHECK(raster.DrawColour == kPolygonColour);
    CHECK(GuardsIntact());
}

TEST_CASE("the initial scene holds four kinds of pixel and picks as it shows") {
    ResetEditor();
    RenderScene();
    int background = 0, white = 0, green = 0, other = 0;
    int markerPixels[kControlPointCount] = {};
    Pixel someWhite{-1, -1}, someGreen{-1, -1};
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::uint32_t pixel = PixelAt(x, y);
            if (pixel == kBackgroundColour) {
                ++background;
            } else if (pixel == kCurveColour) {
                ++white;
                someWhite = {x, y};
            } else if (pixel == kPolygonColour) {
                ++green;
                someGreen = {x, y};
            } else if (IsMarkerValue(pixel)) {
                ++markerPixels[pixel >> 24];
            } else {
                ++other;
            }
        }
    }
    CHECK(other == 0);
    CHECK(white > 0);
    CHECK(green > 0);
    CHECK(background > kFramePixelCount - 10000);
    // The initial points lie far apart: every square shows whole.
    for (int k = 0; k < kControlPointCount; ++k) {
        CAPTURE(k);
        CHECK(markerPixels[k] == 25);
        const ControlPoint p = curve.controlPoints[k];
        CHECK(PickAt({p.x - 5, p.y - 2}) == k);
        CHECK(PickAt({p.x - 1, p.y + 2}) == k);
        CHECK(PickAt({p.x - 3, p.y}) == k);
    }
    CHECK(PickAt({someWhite.x, someWhite.y}) == 0);
    CHECK(PickAt({someGreen.x, someGreen.y}) == 0);
    CHECK(PickAt({640, 1000}) == kNoPick);
}

TEST_CASE("passes from unchanged state draw identical frames; the first lacks the seam") {
    ResetEditor();
    const FrameSnapshot first = RenderedSnapshot();
    const FrameSnapshot second = RenderedSnapshot();
    const FrameSnapshot third = RenderedSnapshot();
    CHECK(DifferingPixels(second, third).empty());

    // The seam join DrawLine(115, 485, 112, 485) is the only thing the first pass lacks.
    const std::vector<Pixel> seam = DifferingPixels(first, second);
    CHECK(!seam.empty());
    for (const Pixel& p : seam) {
        CAPTURE(p);
        CHECK(p.y == 485);
        CHECK(p.x >= 112);
        CHECK(p.x <= 114);
        CHECK(PixelOf(first, p.x, p.y) == kBackgroundColour);
        CHECK(PixelOf(second, p.x, p.y) == kCurveColour);
    }

    curve.animating = 0xFF;
    const FrameSnapshot animated = RenderedSnapshot();
    CHECK(DifferingPixels(animated, RenderedSnapshot()).empty());
}

TEST_CASE("while animating, every nonzero value hides the polygon and the markers") {
    const std::uint8_t values[] = {0xFF, 0x01, 0x80};
    for (std::uint8_t value : values) {
        CAPTURE(int(value));
        ResetEditor();
        RenderScene();
        curve.animating = value;
        RenderScene();
        int white = 0, other = 0, picked = 0;
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) {
                const std::uint32_t pixel = PixelAt(x, y);
                if (pixel == kCurveColour) {
                    ++white;
                } else if (pixel != kBackgroundColour) {
                    ++other;
                }
                const PickId id = PickAt({x, y});
                if (id != 0 && id != kNoPick) ++picked;
            }
        }
        CHECK(white > 0);
        CHECK(other == 0);
        CHECK(picked == 0);
        CHECK(raster.DrawColour == kCurveColour);
        CHECK(curve.animating == value);
    }
}

TEST_CASE("overlapping markers in the scene belong to the higher index") {
    ResetEditor();
    // Placed so that the lower index lies to the right: the order of drawing decides, not
    // the position.
    curve.controlPoints[3] = {100, 300};
    curve.controlPoints[4] = {103, 300};
    curve.controlPoints[2] = {403, 300};
    curve.controlPoints[7] = {400, 300};
    RenderScene();
    for (int x = 95; x <= 97; ++x) CHECK(PickAt({x, 300}) == 3);
    for (int x = 98; x <= 102; ++x) CHECK(PickAt({x, 300}) == 4);
    for (int x = 395; x <= 399; ++x) CHECK(PickAt({x, 300}) == 7);
    for (int x = 400; x <= 402; ++x) CHECK(PickAt({x, 300}) == 2);
}

TEST_CASE("points at the frame's corners keep the whole scene inside the frame") {
    ResetEditor();
    curve.controlPoints[0] = {0, 0};
    curve.controlPoints[5] = {1279, 1023};
    curve.controlPoints[8] = {1279, 0};
    curve.controlPoints[2] = {0, 1023};
    RenderScene();
    RenderScene();
    CHECK(GuardsIntact());

    // The polygon leaves (0, 0) and reaches the bottom row; the squares are clamped.
    CHECK(PixelAt(0, 0) == kPolygonColour);
    int greenInBottomRow = 0;
    for (int x = 0; x < kFrameWidth; ++x) greenInBottomRow += PixelAt(x, 1023) == kPolygonColour;
    CHECK(greenInBottomRow > 0);
    CHECK(PickAt({0, 3}) == 0);
    CHECK(PickAt({4, 7}) == 0);
    CHECK(PickAt({1270, 1017}) == 5);
    CHECK(PickAt({1274, 1021}) == 5);
    CHECK(PickAt({1274, 3}) == 8);
    CHECK(PickAt({0, 1021}) == 2);

    int other = 0;
    for (std::uint32_t pixel : frameBuffer.pixels) {
        const bool known = pixel == kBackgroundColour || pixel == kCurveColour ||
                           pixel == kPolygonColour || IsMarkerValue(pixel);
        if (!known) ++other;
    }
    CHECK(other == 0);
}

TEST_CASE("all nine points at one place: from the second pass on, one pixel and one square") {
    ResetEditor();
    RenderScene();
    for (ControlPoint& point : curve.controlPoints) point = {600, 500};
    RenderScene();
    // This pass still joins from the seam that the earlier points left.
    CHECK(PixelsNotBackground().size() > 26);

    RenderScene();
    std::vector<Pixel> expected = PixelsOfRuns(
        {{498, 595, 599}, {499, 595, 599}, {500, 595, 600}, {501, 595, 599}, {502, 595, 599}});
    CHECK(PixelsNotBackground() == expected);
    CHECK(PixelAt(600, 500) == kPolygonColour);
    for (int x = 595; x <= 599; ++x)
        for (int y = 498; y <= 502; ++y) CHECK(PixelAt(x, y) == MarkerValue(8));
    CHECK(curve.polylineCursor.x == 600);
    CHECK(curve.polylineCursor.y == 500);
}
