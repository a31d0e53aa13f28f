// The Windows shell: the entry routine and the window procedure. Only app/ sees windows.h.
#pragma once
#include <windows.h>

// One per program, from app/CMakeLists.txt.
extern const char kWindowTitle[];

LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
