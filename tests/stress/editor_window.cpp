#include "tests/stress/editor_window.h"

#include "tests/stress/failure.h"

namespace {

constexpr DWORD kFindTimeoutMs = 30000;
constexpr DWORD kFindRetryMs = 100;
// The editor takes one message per pass of a few milliseconds; a queue of a few dozen
// that is not worked off in this long means a hung editor.
constexpr DWORD kDrainTimeoutMs = 30000;
constexpr DWORD kPollMs = 1;

bool IsVisible(const EditorWindow& editor) {
    return (GetWindowLongA(editor.window, GWL_STYLE) & WS_VISIBLE) != 0;
}

void WaitForVisibleBit(const EditorWindow& editor, bool visible) {
    const DWORD start = GetTickCount();
    while (IsVisible(editor) != visible) {
        if (!IsWindow(editor.window)) Fail("the editor's window is gone");
        if (GetTickCount() - start > kDrainTimeoutMs) {
            Fail("the editor did not work off its queue within %lu ms", kDrainTimeoutMs);
        }
        Sleep(kPollMs);
    }
}

}  // namespace

EditorWindow FindEditorWindow() {
    for (DWORD waited = 0; waited < kFindTimeoutMs; waited += kFindRetryMs) {
        const HWND window = FindWindowA("Bspline", nullptr);
        if (window != nullptr) {
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            return {window, processId};
        }
        Sleep(kFindRetryMs);
    }
    Fail("no window of class Bspline appeared within %lu ms", kFindTimeoutMs);
}

void PostToEditor(const EditorWindow& editor, const PostedMessage& message) {
    if (!PostMessageA(editor.window, message.message, message.wParam, message.lParam)) {
        Fail("PostMessageA(0x%04X, 0x%08lX, 0x%08lX) failed with error %lu: is the editor gone?",
             message.message, static_cast<unsigned long>(message.wParam),
             static_cast<unsigned long>(message.lParam), GetLastError());
    }
}

// Default handling of WM_SETREDRAW sets or clears the window's WS_VISIBLE bit, which any
// process can read, and leaves the X window mapped. The queue is first in, first out:
// once the bit has gone, every message posted before has been taken. While it is gone
// the frame loop still runs but its copies show nothing, so it comes back at once.
void DrainEditorQueue(const EditorWindow& editor) {
    PostToEditor(editor, {WM_SETREDRAW, FALSE, 0});
    WaitForVisibleBit(editor, false);
    PostToEditor(editor, {WM_SETREDRAW, TRUE, 0});
    WaitForVisibleBit(editor, true);
}
