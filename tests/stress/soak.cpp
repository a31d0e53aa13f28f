#include "tests/stress/soak.h"

#include <cstdio>
#include <random>

#include "editor/input.h"
#include "raster/frame.h"
#include "tests/stress/editor_memory.h"
#include "tests/stress/positions.h"

namespace {

constexpr PostedMessage kF1 = {WM_KEYDOWN, kKeyF1, 1};
constexpr int kBatchSize = 32;

struct SoakCounts {
    int messages = 0;
    int drags = 0;
    int f1Presses = 0;
};

class Soak {
   public:
    Soak(const EditorWindow& editorWindow, std::uintptr_t recordAddress, std::uint32_t seed)
        : editor(editorWindow), record(recordAddress), random(seed) {}

    void StartAnimation() { Post(kF1); }

    void RunEpisode() {
        const int choice = Below(10);
        if (choice < 4) {
            GrabAndDrag();
        } else if (choice < 8) {
            Wander();
        } else {
            Pause();
        }
    }

    const SoakCounts& Counts() const { return counts; }

   private:
    // Drained now and then, so that the queue stays short.
    void Post(const PostedMessage& message) {
        PostToEditor(editor, message);
        if (++counts.messages % kBatchSize == 0) DrainEditorQueue(editor);
        if (message.message == WM_KEYDOWN && message.wParam == kKeyF1) ++counts.f1Presses;
    }

    // The markers show only while the animation is off: stop it, press on a point's
    // square, and drag the point about with the animation running again.
    void GrabAndDrag() {
        Post(kF1);
        // Once F1 is taken the points stand still, and the next frame shows the squares.
        DrainEditorQueue(editor);
        const CurveState state = ReadCurveRecord(editor, record);
        const ControlPoint point = state.controlPoints[Below(kControlPointCount)];
        Post({WM_LBUTTONDOWN, MK_LBUTTON, PositionOnSquare(point, Below(5), Below(5))});
        Post(kF1);
        for (int moves = 5 + Below(40); moves > 0; --moves) {
            Post({WM_MOUSEMOVE, MK_LBUTTON, DragPosition()});
        }
        Post({WM_LBUTTONUP, 0, DragPosition()});
        ++counts.drags;
    }

    // Presses, moves and releases anywhere, as a pointer passing over the window gives them.
    void Wander() {
        for (int messages = 10 + Below(40); messages > 0; --messages) {
            const int kind = Below(10);
            const UINT message =
                kind < 7 ? WM_MOUSEMOVE : (kind < 9 ? WM_LBUTTONDOWN : WM_LBUTTONUP);
            Post({message, 0, DragPosition()});
        }
    }

    void Pause() {
        Post(kF1);
        for (int moves = Below(20); moves > 0; --moves) Post({WM_MOUSEMOVE, 0, DragPosition()});
        Post(kF1);
    }

    // Mostly inside the frame; now and then anywhere.
    LPARAM DragPosition() {
        if (Below(5) == 0) return static_cast<LPARAM>(random());
        return PositionParameter(Below(kFrameWidth), Below(kFrameHeight));
    }

    int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); }

    const EditorWindow& editor;
    std::uintptr_t record;
    std::mt19937 random;
    SoakCounts counts;
};

}  // namespace

void RunSoak(const EditorWindow& editor, std::uintptr_t record, std::uint32_t seed, int seconds) {
    Soak soak(editor, record, seed);
    const ULONGLONG start = GetTickCount64();
    const ULONGLONG end = start + static_cast<ULONGLONG>(seconds) * 1000;
    soak.StartAnimation();
    while (GetTickCount64() < end) soak.RunEpisode();
    const SoakCounts& counts = soak.Counts();
    std::printf("soaked %llu ms: %d messages, %d drags, %d F1 presses\n", GetTickCount64() - start,
                counts.messages, counts.drags, counts.f1Presses);
}
