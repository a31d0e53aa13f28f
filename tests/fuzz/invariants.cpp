#include "tests/fuzz/invariants.h"

#include "curve/curve_state.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "support/vocabulary.h"
#include "tests/fuzz/trace.h"
#include "tests/support/guarded_frame.h"

namespace {

void CheckControlPoints() {
    for (int i = 0; i < kControlPointCount; ++i) {
        const ControlPoint point = curve.controlPoints[i];
        if (!InsideFrame(point.x, point.y)) {
            Fail("control point %d is at (%d, %d), outside the frame", i, point.x, point.y);
        }
        const BounceDirection direction = curve.bounceDirections[i];
        if (direction.dirX > 1 || direction.dirY > 1) {
            Fail("point %d has direction (%u, %u); only 0 and 1 are ever stored", i, direction.dirX,
                 direction.dirY);
        }
    }
}

// Every curve point is rounded from a weighted mean of control points, so the cursor
// that the last segment leaves lies inside the frame too; outside, the next join would
// be dropped and the seam left open.
void CheckCursor() {
    const PolylineCursor cursor = curve.polylineCursor;
    if (!InsideFrame(cursor.x, cursor.y)) {
        Fail("the polyline cursor is at (%d, %d), outside the frame", cursor.x, cursor.y);
    }
}

void CheckFlags() {
    if (input.dragging > 1) Fail("dragging is %u; it is only ever 0 or 1", input.dragging);
    if (input.selectedIndex >= kControlPointCount) {
        Fail("selectedIndex is %u, past the last control point", input.selectedIndex);
    }
    if (curve.animating != 0x00 && curve.animating != 0xFF) {
        Fail("animating is 0x%02X; F1 only ever flips it between 0x00 and 0xFF", curve.animating);
    }
}

}  // namespace

void CheckInvariants() {
    if (!GuardsIntact()) Fail("a guard band next to the frame buffer was written");
    CheckControlPoints();
    CheckCursor();
    CheckFlags();
}
