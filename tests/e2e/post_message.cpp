// Posts one mouse message to the editor's window from another process, with whatever
// position is asked for: the system never sends positions outside the client area, but
// any process may post them.
// Usage: post-message down|move|up LPARAM
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct MouseMessage {
    const char* name;
    UINT message;
    WPARAM buttons;  // as the system would send it: the left button held for down and move
};

const MouseMessage kMessages[] = {
    {"down", WM_LBUTTONDOWN, MK_LBUTTON},
    {"move", WM_MOUSEMOVE, MK_LBUTTON},
    {"up", WM_LBUTTONUP, 0},
};

const MouseMessage* FindMessage(const char* name) {
    for (const MouseMessage& entry : kMessages) {
        if (std::strcmp(entry.name, name) == 0) return &entry;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const MouseMessage* entry = argc == 3 ? FindMessage(argv[1]) : nullptr;
    if (entry == nullptr) {
        std::fputs("usage: post-message down|move|up LPARAM\n", stderr);
        return 2;
    }
    const LPARAM position = static_cast<LPARAM>(std::strtoul(argv[2], nullptr, 0));
    const HWND window = FindWindowA("Bspline", nullptr);
    if (window == nullptr) {
        std::fputs("post-message: no window of class Bspline\n", stderr);
        return 1;
    }
    if (!PostMessageA(window, entry->message, entry->buttons, position)) {
        std::fprintf(stderr, "post-message: PostMessageA failed, error %lu\n", GetLastError());
        return 1;
    }
    return 0;
}
