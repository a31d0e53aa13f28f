#include "curve/curve_state.h"

CurveState curve = kInitialCurveState;
