#include "app/message_position.h"
#include "app/shell.h"
#include "editor/input.h"

// The system may call this with a stack aligned to 4 bytes only, while the code below
// keeps SSE values on the stack: realign on entry.
__attribute__((force_align_arg_pointer)) LRESULT CALLBACK EditorWindowProc(HWND window,
                                                                           UINT message,
                                                                           WPARAM wParam,
                                                                           LPARAM lParam) {
    const FramePoint position = MessagePosition(static_cast<std::uint32_t>(lParam));
    switch (message) {
        case WM_KEYDOWN:
            if (HandleKeyDown(static_cast<std::uint32_t>(wParam), 0) == KeyOutcome::kQuit) {
                PostQuitMessage(0);
            }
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
