#include "tests/support/guarded_frame.h"

#include <cstddef>

extern "C" {
alignas(64) __attribute__((used)) GuardedFrame editorGuardedFrame;
}

// frameBuffer, which the core draws into, is made a name for the frame inside the
// guarded record: the core's own code runs unchanged.
#define EDITOR_STRINGIFY2(x) #x
#define EDITOR_STRINGIFY(x) EDITOR_STRINGIFY2(x)
#define EDITOR_SYMBOL(name) EDITOR_STRINGIFY(__USER_LABEL_PREFIX__) #name
static_assert(offsetof(GuardedFrame, frame) == EDITOR_GUARD_BYTES, "frame follows the guard");
asm(".globl " EDITOR_SYMBOL(frameBuffer) "\n"
    ".set " EDITOR_SYMBOL(frameBuffer) ", " EDITOR_SYMBOL(editorGuardedFrame) "+" EDITOR_STRINGIFY(
        EDITOR_GUARD_BYTES) "\n");

void FillGuards() {
    for (std::uint32_t& word : editorGuardedFrame.before) word = kGuardPattern;
    for (std::uint32_t& word : editorGuardedFrame.after) word = kGuardPattern;
}

bool GuardsIntact() {
    for (std::uint32_t word : editorGuardedFrame.before)
        if (word != kGuardPattern) return false;
    for (std::uint32_t word : editorGuardedFrame.after)
        if (word != kGuardPattern) return false;
    return true;
}
