#include "tests/support/editor_reset.h"

#include "curve/curve_state.h"
#include "editor/history.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "tests/support/guarded_frame.h"

void ResetEditor() {
    curve = kInitialCurveState;
    raster = kInitialRasterState;
    input = kInitialInputState;
    history = kInitialHistoryState;
    for (std::uint32_t& pixel : frameBuffer.pixels) pixel = 0;
    FillGuards();
}
