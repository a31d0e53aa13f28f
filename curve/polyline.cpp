#include "curve/polyline.h"

#include "curve/curve_state.h"
#include "raster/line.h"

void DrawBatchPieces(const std::int32_t* px, const std::int32_t* py, int lanes) {
    PolylineCursor& cursor = curve.polylineCursor;
    // A cursor in column 0 stands for "no previous point": the join is left out.
    if (cursor.x != 0) DrawLine(px[0], py[0], cursor.x, cursor.y);
    for (int i = 1; i < lanes; ++i) {
        // The point of the even lane always comes first. DrawLine's pixels do not depend
        // on the order, but the call sequence does: with the even lane first, both lane
        // widths make the same calls for the same points, since lane parity follows step
        // parity when the width is even.
        const int first = (i % 2 == 0) ? i : i - 1;
        const int second = (i % 2 == 0) ? i - 1 : i;
        DrawLine(px[first], py[first], px[second], py[second]);
    }
    cursor = {px[lanes - 1], py[lanes - 1]};
}
