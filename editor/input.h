// What keys and mouse messages do to the editor's state, apart from the Windows calls
// around them, so that it builds and is tested on any platform.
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
