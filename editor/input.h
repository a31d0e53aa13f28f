// What keys and pointer input do to the editor's state, apart from the platform calls
// around them: the Windows window procedure and the page's events both come here, and it
// builds and is tested on any platform.
#pragma once
#include <cstdint>

#include "curve/curve_state.h"
#include "editor/history.h"
#include "raster/frame.h"

struct InputState {
    std::uint32_t dragging;       // 1 while a control point follows the pointer
    std::uint32_t selectedIndex;  // the point being dragged; kept after the release
};

constexpr InputState kInitialInputState = {0, 0};

extern InputState input;

// Windows' virtual-key codes; the page maps its keys to them.
constexpr std::uint32_t kKeyF1 = 0x70;
constexpr std::uint32_t kKeyEscape = 0x1B;
constexpr std::uint32_t kKeyC = 0x43;
constexpr std::uint32_t kKeyV = 0x56;
constexpr std::uint32_t kKeyY = 0x59;
constexpr std::uint32_t kKeyZ = 0x5A;

// The modifiers held with a key, as bits: the Windows shell reads them with GetKeyState,
// the page from the key's event.
constexpr std::uint32_t kModifierCtrl = 1;
constexpr std::uint32_t kModifierShift = 2;

// What a key did, or what it asks of the shell: quit, or copy or paste the curve's text
// (editor/curve_text.h), which only the shell can reach.
enum class KeyOutcome { kNothing, kQuit, kCopy, kPaste, kUndone, kRedone };

// F1 inverts all eight bits of curve.animating, and Escape asks the caller to quit, with
// any modifiers. Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo; Ctrl+C and Ctrl+V ask for a
// copy and a paste. An undo or redo that finds nothing to do gives kNothing.
KeyOutcome HandleKeyDown(std::uint32_t virtualKey, std::uint32_t modifiers);

// position is the pointer's, anywhere: a page may report positions far outside the frame
// during a captured drag, and any process may post the window a mouse message.
void HandlePress(FramePoint position);
void HandleMove(FramePoint position);
void HandleRelease();

// A drag or the animation is under way: its step is not over, so undo and redo wait, and
// a curve placed meanwhile becomes part of that step.
bool EditUnderWay();

// Undo and redo: the points of the step before or after, and the frame drawn once from
// them, as a drag's move draws it. Nothing while an edit is under way or without a step;
// true where a step was taken (history.applied says which).
bool Undo();
bool Redo();

// The nine points placed as one step that undo takes back (a paste, the page's panel,
// Reset, address and file), each brought into the frame, and the frame drawn once. No step
// where they equal the points as they are.
void PlaceCurve(const PointSet& points, HistoryStep step);

// The control point at position with x brought into 0..1279 and y into 0..1023;
// positions inside the frame stay as they are. Clamping keeps every control point inside
// the frame, which the drawing relies on, and a far position on its own side of it.
inline ControlPoint ClampIntoFrame(FramePoint position) {
    const auto clamp = [](std::int32_t value, std::int32_t hi) {
        return static_cast<std::int16_t>(value < 0 ? 0 : (value > hi ? hi : value));
    };
    return {clamp(position.x, kFrameWidth - 1), clamp(position.y, kFrameHeight - 1)};
}
