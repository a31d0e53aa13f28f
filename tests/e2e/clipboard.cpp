// The Windows clipboard as another program leaves it, for the editor's paste:
//   clipboard empty        emptied: no format at all
//   clipboard hold FILE    kept open, so that no other program can open it, until FILE
//                          exists; "held" on standard output once it is open
// The file is a Unix path, which Wine maps to its drive for the root.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
    const bool empty = argc == 2 && std::strcmp(argv[1], "empty") == 0;
    const bool hold = argc == 3 && std::strcmp(argv[1], "hold") == 0;
    if (!empty && !hold) {
        std::fputs("usage: clipboard empty | clipboard hold FILE\n", stderr);
        return 2;
    }
    if (!OpenClipboard(nullptr)) {
        std::fprintf(stderr, "clipboard: OpenClipboard failed, error %lu\n", GetLastError());
        return 1;
    }
    if (empty && !EmptyClipboard()) {
        std::fprintf(stderr, "clipboard: EmptyClipboard failed, error %lu\n", GetLastError());
        CloseClipboard();
        return 1;
    }
    if (hold) {
        std::puts("held");
        std::fflush(stdout);
        while (!FileExists(argv[2])) Sleep(20);
    }
    CloseClipboard();
    return 0;
}
