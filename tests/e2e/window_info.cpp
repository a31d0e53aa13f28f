// Prints where the editor's window lies and how it is styled, as the system reports it,
// for the end-to-end tests to check against what the window must be.
#include <windows.h>

#include <cstdio>

int main() {
    const HWND window = FindWindowA("Bspline", nullptr);
    if (window == nullptr) {
        std::fputs("window-info: no window of class Bspline\n", stderr);
        return 1;
    }
    RECT outer{};
    RECT client{};
    POINT clientOrigin{0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    ClientToScreen(window, &clientOrigin);
    std::printf("window %ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    std::printf("client %ld %ld %ld %ld\n", client.left, client.top, client.right, client.bottom);
    std::printf("origin %ld %ld\n", clientOrigin.x, clientOrigin.y);
    std::printf("style 0x%08lx\n", static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)));
    return 0;
}
