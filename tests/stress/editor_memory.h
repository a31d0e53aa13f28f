// The editor's curve record read straight from its process. The markers in the frame
// cannot tell which square is which point, and their clamp draws a point outside the
// frame as if it were on the edge; the record says exactly where every point is.
#pragma once
#include <cstdint>

#include "curve/curve_state.h"
#include "tests/stress/editor_window.h"

// Finds the record by its start-of-run values: call it before the editor has had any
// input. Returns its address in the editor's process.
std::uintptr_t LocateCurveRecord(const EditorWindow& editor);

CurveState ReadCurveRecord(const EditorWindow& editor, std::uintptr_t address);
