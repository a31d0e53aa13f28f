// What keys and pointer input do to the editor's state, apart from the platform calls
// around them: the Windows window procedure and the page's events both come here, and it
// builds and is tested on any platform.
#pragma once
#include <cstdint>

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

// position is a mouse message's lParam: x in the low, y in the high signed 16 bits.
void HandlePress(std::uint32_t position);
void HandleMove(std::uint32_t position);
void HandleRelease();

// The position with x brought into 0..1279 and y into 0..1023; positions inside the
// frame come back unchanged.
std::uint32_t ClampIntoFrame(std::uint32_t position);

// A pointer position of any size packed as a mouse message's position. A page may report
// positions far outside the frame during a captured drag; each coordinate is saturated to
// 16 bits, so that a far position stays on its own side of the frame instead of wrapping
// around into it, as cutting it to 16 bits would.
std::uint32_t PackPointerPosition(std::int32_t x, std::int32_t y);
