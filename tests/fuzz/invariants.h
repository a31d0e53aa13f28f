// What holds after every operation, whatever came before: nothing written next to the
// frame buffer, every control point and the polyline cursor inside the frame, and the
// editor's flags and directions well-formed.
#pragma once

void CheckInvariants();
