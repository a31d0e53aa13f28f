// What keys and pointer input do to the editor's state, apart from the platform calls
// around them: the Windows window procedure and the page's events both come here, and it
// builds and is tested on any platform.
#pragma once
#include <cstdint>

#include "curve/curve_state.h"
#include "raster/frame.h"

struct InputState {
    std::uint32_t dragging;       // 1 while a control point follows the pointer
    std::uint32_t selectedIndex;  // the point being dragged; kept after the release
};

constexpr InputState kInitialInputState = {0, 0};

extern InputState input;

constexpr std::uint32_t kKeyF1 = 0x70;
constexpr std::uint32_t kKeyEscape = 0x1B;

enum class KeyOutcome { kNothing, kQuit };

// F1 inverts all eight bits of curve.animating; Escape asks the caller to quit.
KeyOutcome HandleKeyDown(std::uint32_t virtualKey);

// position is the pointer's, anywhere: a page may report positions far outside the frame
// during a captured drag, and any process may post the window a mouse message.
void HandlePress(FramePoint position);
void HandleMove(FramePoint position);
void HandleRelease();

// The control point at position with x brought into 0..1279 and y into 0..1023;
// positions inside the frame stay as they are. Clamping keeps every control point inside
// the frame, which the drawing relies on, and a far position on its own side of it.
inline ControlPoint ClampIntoFrame(FramePoint position) {
    const auto clamp = [](std::int32_t value, std::int32_t hi) {
        return static_cast<std::int16_t>(value < 0 ? 0 : (value > hi ? hi : value));
    };
    return {clamp(position.x, kFrameWidth - 1), clamp(position.y, kFrameHeight - 1)};
}
