// What keys, presses, moves and releases do to the editor's state.
#include "editor/input.h"

#include <doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/message_position.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "raster/frame.h"
#include "support/reference_curve.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"
#include "tests/support/guarded_frame.h"

// The editor's state is global, so the test resets it before each of its two halves. HandleKeyDown
// reports through its return value what the caller has to do: F1 changes curve.animating on its
// own and therefore returns kNothing.
TEST_CASE("F1 inverts all eight bits of animating; Escape asks to quit; other keys do nothing") {
    ResetEditor();
    CHECK(HandleKeyDown(kKeyF1, 0) == KeyOutcome::kNothing);
    CHECK(curve.animating == 0xFF);
    CHECK(HandleKeyDown(kKeyF1, 0) == KeyOutcome::kNothing);
    CHECK(curve.animating == 0x00);
    // A toggle that merely swapped 0 and 0xFF would pass the checks above. Starting from 0x0F, a
    // bitwise inversion gives 0xF0, while a logical not would give 0.
    curve.animating = 0x0F;
    HandleKeyDown(kKeyF1, 0);
    CHECK(curve.animating == 0xF0);

    ResetEditor();
    // These values differ from the reset state, so an Escape that cleared the drag or the
    // selection would show in the checks below.
    input.dragging = 1;
    input.selectedIndex = 4;
    CHECK(HandleKeyDown(kKeyEscape, 0) == KeyOutcome::kQuit);
    CHECK(curve.animating == 0);
    CHECK(input.dragging == 1);
    CHECK(input.selectedIndex == 4);

    // The key code is compared whole: nothing but 0x70 and 0x1B acts.
    const std::uint32_t otherKeys[] = {0x71, 0x6F,  0x25,  0x41,    0x0D,      0x20,
                                       0x00, 0x170, 0x11B, 0x10070, 0xFFFFFFFF};
    // 0x71 and 0x6F are the neighbours of F1's 0x70. 0x170 and 0x11B share their low byte with F1
    // and Escape, and 0x10070 shares its low 16 bits with F1, so a handler that narrowed the code
    // before comparing would act on them.
    for (std::uint32_t key : otherKeys) {
        CAPTURE(key);
        CHECK(HandleKeyDown(key, 0) == KeyOutcome::kNothing);
        CHECK(curve.animating == 0);
    }
    // The drag set up before Escape is still on after the whole list of keys.
    CHECK(input.dragging == 1);
}

namespace {

// A pixel of the given value outside every marker square, found by scanning the frame.
Pixel FindPixel(std::uint32_t value) {
    // Rows are scanned from the top and each row from the left, so the result is the topmost match
    // and the leftmost in its row. Marker pixels hold values of their own, which is why a search
    // for the curve's or the polygon's colour does not stop inside a square.
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (PixelAt(x, y) == value) return {x, y};
    // No pixel has the value. The pair lies outside the frame, so a press there picks nothing and
    // the caller's check that a drag began fails.
    return {-1, -1};
}

// A reset leaves the frame all zeros, and a press is answered from what the frame shows, so a pass
// has to be drawn before the first press.
void StartAtInitialFrame() {
    ResetEditor();
    RenderScene();
}

}  // namespace

// doctest runs the body again for each SUBCASE, and each one starts from a fresh reset and frame.
// The square of a point at (x, y) covers x - 5 to x - 1 and y - 2 to y + 2, so it ends one column
// left of the point itself; the offsets in the presses below rest on this.
TEST_CASE("a press picks what the frame shows under the pointer") {
    SUBCASE("a marker selects its point and starts the drag") {
        StartAtInitialFrame();
        HandlePress({600 - 3, 700 + 2});  // inside the square of point 3
        CHECK(input.dragging == 1);
        CHECK(input.selectedIndex == 3);
        // Point 8 lies at (129, 888), so (124, 886) is the top-left pixel of its square. No
        // release comes between the presses: the second one simply replaces the selected index and
        // the drag goes on.
        HandlePress({129 - 5, 888 - 2});  // another square during the drag
        CHECK(input.dragging == 1);
        CHECK(input.selectedIndex == 8);
    }
    SUBCASE("the curve and the polygon select point 0") {
        StartAtInitialFrame();
        const std::uint32_t colours[] = {kCurveColour, kPolygonColour};
        for (std::uint32_t colour : colours) {
            CAPTURE(colour);
            // The fields are dragging, then selectedIndex. Starting idle with index 5 shows that
            // the press itself set both values, and it clears what the previous colour's press
            // left.
            input = {0, 5};
            const Pixel p = FindPixel(colour);
            CHECK(p.x >= 0);
            HandlePress({p.x, p.y});
            CHECK(input.dragging == 1);
            CHECK(input.selectedIndex == 0);
        }
    }
    SUBCASE("the background does nothing, also during a drag") {
        StartAtInitialFrame();
        HandlePress({640, 1000});
        CHECK(input.dragging == 0);
        CHECK(input.selectedIndex == 0);
        // The same press during a drag of point 6: a miss neither ends the drag nor changes which
        // point is being dragged.
        input = {1, 6};
        HandlePress({640, 1000});
        CHECK(input.dragging == 1);
        CHECK(input.selectedIndex == 6);
    }
    SUBCASE("a press at a point's own position misses its square") {
        StartAtInitialFrame();
        // Index 7 is a value the press must replace, so the 0 checked below cannot be left over
        // from the reset.
        input = {0, 7};
        // Point 5; its square lies to the left, and the polygon's edges to points 4 and 6
        // run through its own pixel, which shows green: the press grabs point 0.
        CHECK(frameBuffer.pixels[170 * kFrameWidth + 999] == kPolygonColour);
        HandlePress({999, 170});
        CHECK(input.dragging == 1);
        CHECK(input.selectedIndex == 0);
    }
    SUBCASE("while animating only the curve picks, and it picks point 0") {
        StartAtInitialFrame();
        curve.animating = 0xFF;
        // The flag alone leaves the old picture in place. This pass redraws the frame without the
        // polygon and the squares, and the presses below are answered from it.
        RenderScene();
        // This is the centre of point 3's square, which picked point 3 in the still scene. Now the
        // square is not drawn there, so nothing is grabbed.
        HandlePress({600 - 3, 700});
        CHECK(input.dragging == 0);
        // If no curve pixel were found, the press would land at (-1, -1) and the check for a drag
        // would fail.
        const Pixel p = FindPixel(kCurveColour);
        HandlePress({p.x, p.y});
        CHECK(input.dragging == 1);
        CHECK(input.selectedIndex == 0);
    }
    SUBCASE("positions outside the frame pick nothing") {
        StartAtInitialFrame();
        // The frame is 1280 by 1024, so x = 1280 and y = 1024 are the first values outside. Both
        // coordinates need their own range check: (-1, 700) gives 700 * 1280 - 1, a valid index
        // that belongs to the end of row 699. Cut to 16 bits, 65536 + 600 would become 600, which
        // lies inside the frame.
        const FramePoint outside[] = {{1280, 0},
                                      {0, 1024},
                                      {-1, -1},
                                      {-32768, -32768},
                                      {-1, 700},
                                      {65536 + 600, 700},
                                      {std::numeric_limits<std::int32_t>::min(), 700}};
        for (const FramePoint& position : outside) {
            CAPTURE(position.x);
            CAPTURE(position.y);
            HandlePress(position);
            CHECK(input.dragging == 0);
        }
        CHECK(GuardsIntact());
    }
}

// Moves reach the handler whether or not a button is held. A scene pass would leave nonzero marker
// values in the zeroed frame, so the pixel check catches a redraw even if no point moved.
TEST_CASE("a move while idle changes nothing and draws nothing") {
    ResetEditor();  // the frame is all zeros, not a drawn frame
    const CurveState before = curve;
    HandleMove({300, 400});
    CHECK(std::all_of(std::begin(frameBuffer.pixels), std::end(frameBuffer.pixels),
                      [](std::uint32_t pixel) { return pixel == 0; }));
    // A scene pass leaves the cursor at the end of the polyline, so the cursor is a second witness
    // that no pass ran.
    CHECK(curve.polylineCursor.x == before.polylineCursor.x);
    // After a reset the selected index is 0. A handler that ignored the dragging flag would
    // therefore move point 0 from (10, 20) to (300, 400).
    for (int k = 0; k < kControlPointCount; ++k) {
        CHECK(curve.controlPoints[k].x == before.controlPoints[k].x);
        CHECK(curve.controlPoints[k].y == before.controlPoints[k].y);
    }
}

namespace {

// Where the polyline ends after a pass over the current points: the last rounded point of
// segment 8, shaped by points 8, 0, 1 and 2.
Pixel SeamOfCurrentPoints() {
    const ControlPoint* p = curve.controlPoints;
    float t[kStepsPerSegment];
    SegmentParameters(t);
    const ReferencePoint end =
        ReferenceEvaluate(MakeSegment(p[8], p[0], p[1], p[2]), t[kStepsPerSegment - 1]);
    // nearbyint rounds in the current mode, by default to the nearest integer with ties to even,
    // so 2.5 gives 2 and 3.5 gives 4. The scene's own rounding has to agree with this, or the
    // expected seam could be a pixel off.
    return {int(std::nearbyint(end.x)), int(std::nearbyint(end.y))};
}

}  // namespace

TEST_CASE("a move during a drag stores the position and draws at once") {
    StartAtInitialFrame();
    HandlePress({10 - 3, 20});  // point 0
    CHECK(input.selectedIndex == 0);
    // Taken after the press and before the move, so the difference below is the work of
    // HandleMove; the test itself calls no RenderScene in between.
    const FrameSnapshot before = TakeSnapshot();

    HandleMove({700, 800});
    CHECK(curve.controlPoints[0].x == 700);
    CHECK(curve.controlPoints[0].y == 800);
    CHECK(DifferingPixels(before, TakeSnapshot()).size() > 100);
    // The square of a point at (700, 800) covers x 695 to 699 and y 798 to 802, so this is its
    // centre. A pick of 0 here could also come from a line, but the old square must be gone as
    // well.
    CHECK(PickAt({697, 800}) == 0);
    CHECK(PickAt({7, 20}) == kNoPick);  // where its square was

    // The pass left the cursor on the end of the moved curve, so the next frame closes it.
    const Pixel seam = SeamOfCurrentPoints();
    CHECK(curve.polylineCursor.x == seam.x);
    CHECK(curve.polylineCursor.y == seam.y);
    // (112, 485) is the seam of the initial points. Point 0 helps shape segment 8, so moving it
    // must shift the seam; otherwise a cursor that was never updated would pass the two checks
    // above.
    CHECK(seam != Pixel{112, 485});
    const FrameSnapshot afterMove = TakeSnapshot();
    // The move's own pass still joined from the old seam at (112, 485). This pass joins from the
    // new one, so it differs from the frame after the move, and the pass after it starts from the
    // same cursor and repeats it exactly.
    RenderScene();
    const FrameSnapshot nextFrame = TakeSnapshot();
    RenderScene();
    CHECK(DifferingPixels(nextFrame, TakeSnapshot()).empty());
    CHECK(!DifferingPixels(afterMove, nextFrame).empty());
}

TEST_CASE("a release ends the drag and keeps the selected index") {
    StartAtInitialFrame();
    HandlePress({500 - 2, 90});
    CHECK(input.selectedIndex == 2);
    HandleRelease();
    CHECK(input.dragging == 0);
    CHECK(input.selectedIndex == 2);
    // A release without a drag is allowed and leaves the state idle.
    HandleRelease();
    CHECK(input.dragging == 0);

    // After the release a move leaves the point where it is.
    HandleMove({300, 300});
    // The selected index still names point 2 at this moment, so it is the cleared dragging flag
    // that keeps the move from storing (300, 300).
    CHECK(curve.controlPoints[2].x == 500);
    CHECK(curve.controlPoints[2].y == 90);
}

TEST_CASE("a message's move stores inside positions exactly and clamps the rest into the frame") {
    struct MoveCase {
        std::string what;  // text in CAPTURE, unlike a const char*
        // x is in the low 16 bits and y in the high 16, both signed: 0x80007FFF holds x = 32767
        // and y = -32768.
        std::uint32_t position;
        int x, y;
    };
    // The corners are the last positions stored unchanged, and the cases after them go one step
    // past an edge or to the ends of the 16-bit range. In the last case the low half 0xFFFF is -1
    // and clamps to 0; read unsigned it would be 65535 and clamp to 1279. Its high half 0x0100 is
    // y = 256.
    const MoveCase cases[] = {
        {"inside", PackPosition(640, 512), 640, 512},
        {"the origin", 0x00000000, 0, 0},
        {"the bottom-right pixel", PackPosition(1279, 1023), 1279, 1023},
        {"the top-right pixel", PackPosition(1279, 0), 1279, 0},
        {"the bottom-left pixel", PackPosition(0, 1023), 0, 1023},
        {"x = -1", PackPosition(-1, 300), 0, 300},
        {"x = -32768", PackPosition(-32768, 300), 0, 300},
        {"x = 1280", PackPosition(1280, 300), 1279, 300},
        {"x = 32767", PackPosition(32767, 300), 1279, 300},
        {"y = -1", PackPosition(300, -1), 300, 0},
        {"y = 1024", PackPosition(300, 1024), 300, 1023},
        {"y = 32767", PackPosition(300, 32767), 300, 1023},
        {"both -1", 0xFFFFFFFF, 0, 0},
        {"both 32767", 0x7FFF7FFF, 1279, 1023},
        {"both -32768", 0x80008000, 0, 0},
        {"x 32767, y -32768", 0x80007FFF, 1279, 0},
        {"x -32768, y 32767", 0x7FFF8000, 0, 1023},
        {"x 65535 read unsigned would be far right", 0x0100FFFF, 0, 256},
    };
    ResetEditor();
    RenderScene();
    // Sets up a drag of point 4 directly, without a press, so the moves below need no pick.
    input = {1, 4};
    for (const MoveCase& c : cases) {
        CAPTURE(c.what);
        HandleMove(MessagePosition(c.position));
        CHECK(curve.controlPoints[4].x == c.x);
        CHECK(curve.controlPoints[4].y == c.y);
        // Leaving the frame does not end a drag; that takes a release.
        CHECK(input.dragging == 1);
    }
    // A move during a drag also draws, so by now whole scenes have been drawn with point 4 at the
    // frame's edges and corners.
    CHECK(GuardsIntact());
}

// A page reports pointer positions of any size in the 32-bit range; each stays on its own
// side of the frame, as cutting it to 16 bits would not keep it.
TEST_CASE("a pointer's move far outside the frame stores the frame's edge on its side") {
    const int kMin = std::numeric_limits<std::int32_t>::min();
    const int kMax = std::numeric_limits<std::int32_t>::max();
    struct PointerCase {
        std::string what;  // text in CAPTURE, unlike a const char*
        FramePoint position;
        int x, y;
    };
    // Cut to 16 bits, 100000 would turn into -31072 and land on the left edge instead of the
    // right. 65536 + 5 and -65536 + 5 would both turn into 5 and be stored as an inside position.
    // The clamp must therefore work on the full 32-bit value, before the result is stored in a
    // point's 16-bit fields.
    const PointerCase cases[] = {
        {"inside", {640, 512}, 640, 512},
        {"far right and above", {100000, -100000}, 1279, 0},
        {"far left and below", {-70000, 70000}, 0, 1023},
        {"65536 right, which 16 bits read as 0", {65536 + 5, 300}, 1279, 300},
        {"65536 left, which 16 bits read as 0", {-65536 + 5, 300}, 0, 300},
        {"the ends of the range", {kMax, kMin}, 1279, 0},
        {"the other ends", {kMin, kMax}, 0, 1023},
    };
    ResetEditor();
    RenderScene();
    input = {1, 2};
    for (const PointerCase& c : cases) {
        CAPTURE(c.what);
        HandleMove(c.position);
        CHECK(curve.controlPoints[2].x == c.x);
        CHECK(curve.controlPoints[2].y == c.y);
    }
    CHECK(GuardsIntact());
}

TEST_CASE(
    "Ctrl with Z, Y, C and V asks for undo, redo, copy and paste; F1 and Escape keep theirs") {
    struct KeyCase {
        std::string what;  // text in CAPTURE, unlike a const char*
        std::uint32_t key;
        std::uint32_t modifiers;
        KeyOutcome outcome;  // with one step to undo and none to redo
    };
    const std::uint32_t ctrl = kModifierCtrl;
    const std::uint32_t shift = kModifierShift;
    // The rows share one state and run in order. Ctrl+Z has to stay last: it uses up the one undo
    // step and creates the redo step that the Ctrl+Y and Ctrl+Shift+Z rows must not find. A new
    // row that changes the points or the history would upset the rows after it.
    const KeyCase cases[] = {
        {"Ctrl+C", kKeyC, ctrl, KeyOutcome::kCopy},
        {"Ctrl+Shift+C", kKeyC, ctrl | shift, KeyOutcome::kCopy},
        {"Ctrl+V", kKeyV, ctrl, KeyOutcome::kPaste},
        {"C alone", kKeyC, 0, KeyOutcome::kNothing},
        {"V alone", kKeyV, 0, KeyOutcome::kNothing},
        {"Shift+V", kKeyV, shift, KeyOutcome::kNothing},
        {"Z alone", kKeyZ, 0, KeyOutcome::kNothing},
        {"Shift+Z", kKeyZ, shift, KeyOutcome::kNothing},
        {"Y alone", kKeyY, 0, KeyOutcome::kNothing},
        {"Ctrl+Y with nothing to redo", kKeyY, ctrl, KeyOutcome::kNothing},
        {"Ctrl+Shift+Z with nothing to redo", kKeyZ, ctrl | shift, KeyOutcome::kNothing},
        {"Ctrl+X", 0x58, ctrl, KeyOutcome::kNothing},
        {"Ctrl+Escape", kKeyEscape, ctrl, KeyOutcome::kQuit},
        {"Ctrl+Shift+Escape", kKeyEscape, ctrl | shift, KeyOutcome::kQuit},
        {"Ctrl with a key code that holds Z's low byte", 0x15A, ctrl, KeyOutcome::kNothing},
        {"Ctrl+Z", kKeyZ, ctrl, KeyOutcome::kUndone},
    };
    ResetEditor();
    RenderScene();
    // Press, move and release together make the single step to undo: point 3 goes from (600, 700)
    // to (640, 400).
    HandlePress({600 - 3, 700});
    HandleMove({640, 400});
    HandleRelease();
    for (const KeyCase& c : cases) {
        CAPTURE(c.what);
        // Escape only reports kQuit and the editor goes on answering, so the rows after it still
        // count.
        CHECK(HandleKeyDown(c.key, c.modifiers) == c.outcome);
    }
    // The final row undid the drag, so the point is back where it was before the press.
    CHECK(curve.controlPoints[3].x == 600);
    CHECK(curve.controlPoints[3].y == 700);
    // The same key that returned kNothing in the table now finds the step that Ctrl+Z took back,
    // and the point returns to the drag's end.
    CHECK(HandleKeyDown(kKeyY, ctrl) == KeyOutcome::kRedone);
    CHECK(curve.controlPoints[3].x == 640);

    // F1 with a modifier toggles as without.
    CHECK(HandleKeyDown(kKeyF1, ctrl | shift) == KeyOutcome::kNothing);
    // No row of the table presses F1, so animating was still 0 before this inversion.
    CHECK(curve.animating == 0xFF);
}
