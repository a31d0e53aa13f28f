// The entry routine: start-up, the frame loop and shutdown. There is no C runtime: the
// process starts here, and the program calls nothing but KERNEL32, USER32 and GDI32.
#include <cstddef>

#include "app/processor_refusal.h"
#include "app/shell.h"
#include "editor/frame_pass.h"
#include "raster/frame.h"

namespace {

// Outer frame and caption for AdjustWindowRect; the window itself has no popup bit.
constexpr DWORD kAdjustStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;        // 0x80C80000
constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;  // 0x00CA0000
constexpr DWORD kFramePauseMs = 3;
constexpr UINT kStartupFailedExitCode = 1;

struct ShellState {
    WNDCLASSA windowClass;
    BITMAPINFOHEADER frameHeader;
    RECT clientRect;
    MSG messageRecord;
    HWND mainWindow;
    HDC windowDC;
};

// The 32-bit records as the system reads them; the header is handed over as the whole
// BITMAPINFO, so it must be that record's first member.
static_assert(sizeof(WNDCLASSA) == 40 && sizeof(MSG) == 28 && sizeof(RECT) == 16,
              "the 32-bit Windows records");
static_assert(sizeof(BITMAPINFOHEADER) == 40 && offsetof(BITMAPINFO, bmiHeader) == 0,
              "the frame header is a whole BITMAPINFO without colour table");

// Constant-initialised: without a runtime, no constructor would ever run, so whatever is
// not a constant expression is filled in by StartUp.
ShellState shell = {
    {0, EditorWindowProc, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Bspline"},
    {},
    {},
    {},
    nullptr,
    nullptr,
};

// A negative height: the first row in memory is the top row, as in the frame buffer.
void FillFrameHeader() {
    BITMAPINFOHEADER& header = shell.frameHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = kFrameWidth;
    header.biHeight = -kFrameHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
}

bool StartUp() {
    shell.windowClass.hInstance = GetModuleHandleA(nullptr);
    shell.windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    shell.windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one, which the class takes as a brush: a cast, so not a
    // constant expression, and so set here rather than in the initialiser.
    shell.windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    FillFrameHeader();
    shell.clientRect = {0, 0, kFrameWidth, kFrameHeight};
    AdjustWindowRect(&shell.clientRect, kAdjustStyle, FALSE);
    if (RegisterClassA(&shell.windowClass) == 0) return false;

    const RECT& outer = shell.clientRect;
    shell.mainWindow = CreateWindowExA(
        0, shell.windowClass.lpszClassName, kWindowTitle, kWindowStyle, 0, 0,
        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
    if (shell.mainWindow == nullptr) return false;
    shell.windowDC = GetDC(shell.mainWindow);
    if (shell.windowDC == nullptr) return false;
    ShowWindow(shell.mainWindow, SW_SHOW);
    return true;
}

void CopyFrameToWindow() {
    StretchDIBits(shell.windowDC, 0, 0, kFrameWidth, kFrameHeight, 0, 0, kFrameWidth, kFrameHeight,
                  frameBuffer.pixels, reinterpret_cast<const BITMAPINFO*>(&shell.frameHeader),
                  DIB_RGB_COLORS, SRCCOPY);
}

// The Windows calls of one frame pass, all on the one message record.
struct WindowsPlatform {
    void CopyFrame() { CopyFrameToWindow(); }
    void Pause() { Sleep(kFramePauseMs); }
    bool MessageWaiting() {
        return PeekMessageA(&shell.messageRecord, nullptr, 0, 0, PM_NOREMOVE) != 0;
    }
    // Any nonzero result, -1 included, is a message to dispatch; only the quit message
    // gives zero.
    bool TakeMessage() { return GetMessageA(&shell.messageRecord, nullptr, 0, 0) != 0; }
    void Dispatch() {
        TranslateMessage(&shell.messageRecord);
        DispatchMessageA(&shell.messageRecord);
    }
};

// Draws and copies every pass and takes at most one message, so input never stalls
// the drawing. Ends when the quit message is taken.
void RunFrameLoop() {
    WindowsPlatform platform;
    while (RunFramePass(platform)) {
    }
}

[[noreturn]] void ShutDown(UINT exitCode) {
    // After the close box the window is already gone; these calls then fail harmlessly.
    ReleaseDC(shell.mainWindow, shell.windowDC);
    DestroyWindow(shell.mainWindow);
    ExitProcess(exitCode);
}

}  // namespace

// The process entry. The system may hand over a stack aligned to 4 bytes only.
extern "C" [[noreturn]] __attribute__((force_align_arg_pointer)) void WINAPI EditorMain() {
    // First, before any instruction the processor might lack.
    RefuseUnsupportedProcessor();
    if (!StartUp()) {
        MessageBoxA(nullptr, "Startup failed.", nullptr, MB_ICONERROR);
        // A failed start is not a success: unlike a quit, it does not end with code 0.
        ShutDown(kStartupFailedExitCode);
    }
    RunFrameLoop();
    ShutDown(static_cast<UINT>(shell.messageRecord.wParam));
}
