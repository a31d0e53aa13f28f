#include "tests/stress/hammer.h"

#include <cstdio>

#include "editor/input.h"
#include "tests/stress/editor_memory.h"
#include "tests/stress/failure.h"
#include "tests/stress/hostile_input.h"
#include "tests/stress/positions.h"

namespace {

// Messages posted before the editor must have worked them off, so that its queue stays
// short. After each batch the points are read back: for aimed presses, and to see a
// point leave the frame soon after the message that put it there.
constexpr int kBatchSize = 32;
// Often enough for the test script to show progress from the last line it finds.
constexpr DWORD kReportEveryMs = 5000;

CurveState ReadAndCheck(const EditorWindow& editor, std::uintptr_t record, int posted) {
    const CurveState state = ReadCurveRecord(editor, record);
    for (int i = 0; i < kControlPointCount; ++i) {
        const ControlPoint point = state.controlPoints[i];
        if (!InsideFrame(point.x, point.y)) {
            Fail("after %d messages control point %d is at (%d, %d), outside the frame", posted, i,
                 point.x, point.y);
        }
    }
    return state;
}

void PrintPoints(const CurveState& state) {
    std::printf("points:");
    for (const ControlPoint& point : state.controlPoints) std::printf(" %d,%d", point.x, point.y);
    std::printf("\n");
}

void PostHostileMessages(const EditorWindow& editor, std::uintptr_t record, HostileInput& messages,
                         int messageCount) {
    const DWORD start = GetTickCount();
    DWORD lastReport = start;
    for (int posted = 0; posted < messageCount; ++posted) {
        if (posted % kBatchSize == 0) {
            DrainEditorQueue(editor);
            messages.SetPoints(ReadAndCheck(editor, record, posted).controlPoints);
        }
        if (GetTickCount() - lastReport >= kReportEveryMs) {
            lastReport = GetTickCount();
            std::printf("%d of %d messages in %lu ms\n", posted, messageCount, lastReport - start);
            std::fflush(stdout);
        }
        PostToEditor(editor, messages.Next());
    }
}

// Ends the drag and, should the F1 presses have left it on, the animation, so that the
// frame settles with the markers shown. Every F1 key-down must have flipped it once.
CurveState Settle(const EditorWindow& editor, std::uintptr_t record, bool animationLeftOn,
                  int posted) {
    PostToEditor(editor, {WM_LBUTTONUP, 0, 0});
    if (animationLeftOn) PostToEditor(editor, {WM_KEYDOWN, kKeyF1, 1});
    DrainEditorQueue(editor);
    const CurveState state = ReadAndCheck(editor, record, posted);
    if (state.animating != 0) {
        Fail("the animation is on (0x%02X) after the F1 presses that should stop it",
             state.animating);
    }
    return state;
}

}  // namespace

void RunHammer(const EditorWindow& editor, std::uintptr_t record, std::uint32_t seed,
               int messageCount) {
    HostileInput messages(seed);
    DrainEditorQueue(editor);
    const bool animatingAtStart = ReadCurveRecord(editor, record).animating != 0;
    const DWORD start = GetTickCount();
    PostHostileMessages(editor, record, messages, messageCount);
    const CurveState state =
        Settle(editor, record, animatingAtStart != messages.AnimationFlipped(), messageCount);

    const MessageCounts& counts = messages.Counts();
    std::printf(
        "posted %d messages in %lu ms: %d moves, %d presses, %d releases, "
        "%d key-downs (%d of them F1)\n",
        messageCount, GetTickCount() - start, counts.moves, counts.presses, counts.releases,
        counts.keys, counts.f1Presses);
    PrintPoints(state);
}
