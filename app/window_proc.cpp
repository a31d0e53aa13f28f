#include "app/clipboard.h"
#include "app/message_position.h"
#include "app/shell.h"
#include "editor/input.h"

namespace {

// The typed character is the same with Shift or without (Ctrl+Z, Ctrl+Shift+Z): the keys'
// state at the time of the message tells. The top bit is set while a key is down.
std::uint32_t HeldModifiers() {
    std::uint32_t modifiers = 0;
    if (GetKeyState(VK_CONTROL) < 0) modifiers |= kModifierCtrl;
    if (GetKeyState(VK_SHIFT) < 0) modifiers |= kModifierShift;
    return modifiers;
}

void HandleKey(HWND window, std::uint32_t virtualKey) {
    switch (HandleKeyDown(virtualKey, HeldModifiers())) {
        case KeyOutcome::kQuit:
            PostQuitMessage(0);
            break;
        case KeyOutcome::kCopy:
            CopyCurveText(window);
            break;
        case KeyOutcome::kPaste:
            PasteCurveText(window);
            break;
        case KeyOutcome::kNothing:
        case KeyOutcome::kUndone:
        case KeyOutcome::kRedone:
            break;
    }
}

}  // namespace

// The system may call this with a stack aligned to 4 bytes only, while the code below
// keeps SSE values on the stack: realign on entry.
__attribute__((force_align_arg_pointer)) LRESULT CALLBACK EditorWindowProc(HWND window,
                                                                           UINT message,
                                                                           WPARAM wParam,
                                                                           LPARAM lParam) {
    const FramePoint position = MessagePosition(static_cast<std::uint32_t>(lParam));
    switch (message) {
        case WM_KEYDOWN:
            HandleKey(window, static_cast<std::uint32_t>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            HandlePress(position);
            break;
        case WM_MOUSEMOVE:
            HandleMove(position);
            break;
        case WM_LBUTTONUP:
            HandleRelease();
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
