// Drives the editor from another process of its Wine session, for the hostile-input and
// soak tests. Each command finds the window of class "Bspline" first.
//   stress-driver locate                        prints the address of the curve record
//   stress-driver hammer RECORD SEED COUNT      posts COUNT random messages
//   stress-driver soak RECORD SEED SECONDS      animates and drags for SECONDS
//   stress-driver check-frame RECORD CAPTURE    the capture is what the core draws
//   stress-driver key VIRTUAL-KEY               posts one key-down
// Exit code 0 when the command did what it says, 1 when the editor failed it, 2 on misuse.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/stress/editor_memory.h"
#include "tests/stress/editor_window.h"
#include "tests/stress/frame_check.h"
#include "tests/stress/hammer.h"
#include "tests/stress/soak.h"

namespace {

constexpr int kUsageExitCode = 2;

unsigned long Number(const char* text) { return std::strtoul(text, nullptr, 0); }

int Usage() {
    std::fputs(
        "usage: stress-driver locate | hammer RECORD SEED COUNT | soak RECORD SEED "
        "SECONDS | check-frame RECORD CAPTURE | key VIRTUAL-KEY\n",
        stderr);
    return kUsageExitCode;
}

bool Is(const char* command, const char* name, int argc, int wanted) {
    return std::strcmp(command, name) == 0 && argc == wanted;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const char* command = argv[1];
    if (Is(command, "locate", argc, 2)) {
        std::printf("0x%08lX\n", static_cast<unsigned long>(LocateCurveRecord(FindEditorWindow())));
    } else if (Is(command, "hammer", argc, 5)) {
        RunHammer(FindEditorWindow(), Number(argv[2]), Number(argv[3]),
                  static_cast<int>(Number(argv[4])));
    } else if (Is(command, "soak", argc, 5)) {
        RunSoak(FindEditorWindow(), Number(argv[2]), Number(argv[3]),
                static_cast<int>(Number(argv[4])));
    } else if (Is(command, "check-frame", argc, 4)) {
        CheckShownFrame(ReadCurveRecord(FindEditorWindow(), Number(argv[2])), argv[3]);
        std::puts("the window shows exactly what the core draws for the editor's points");
    } else if (Is(command, "key", argc, 3)) {
        PostToEditor(FindEditorWindow(), {WM_KEYDOWN, Number(argv[2]), 1});
    } else {
        return Usage();
    }
    return 0;
}
