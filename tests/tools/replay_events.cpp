// The replay tool: runs the Windows programs' frame loop (editor/frame_pass.h) over window
// messages read from standard input, one lane width's core, so that the page's passes can
// be compared with the native ones pass by pass. One line a command:
//   down X Y | move X Y | up X Y   a mouse message, posted to the queue
//   key CODE [MODIFIERS]            a key-down message, with the modifier bits held
//                                   (kModifierCtrl, kModifierShift; none if left out)
//   passes N                        N frame passes; at each copy, one line:
//                                   the copied frame's hash, the drag flag, the nine points
//   reset                           the start-of-run state, the queue empty
// The frame's hash is FNV-1a over its 32-bit words, pick ids included.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <sstream>
#include <string>

#include "app/message_position.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "editor/frame_pass.h"
#include "editor/history.h"
#include "editor/input.h"
#include "editor/variant.h"
#include "raster/frame.h"
#include "support/vocabulary.h"

namespace {

enum class Kind { kKeyDown, kButtonDown, kMouseMove, kButtonUp, kQuit };

struct Message {
    Kind kind;
    std::uint32_t value;  // the key, or the position packed as an lParam
    std::uint32_t modifiers;
};

std::uint32_t FrameHash() {
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t word : frameBuffer.pixels) hash = (hash ^ word) * 16777619u;
    return hash;
}

// What a copy shows and what the editor's state is at that moment.
void PrintCopy() {
    std::printf("%u %u", FrameHash(), input.dragging);
    for (const ControlPoint& point : curve.controlPoints) std::printf(" %d,%d", point.x, point.y);
    std::printf("\n");
}

// The window procedure's branches (app/window_proc.cpp) over a queue that, as the
// system's does, keeps only the latest of mouse moves that follow each other.
class ReplayPlatform {
   public:
    void Post(Message message) {
        if (message.kind == Kind::kMouseMove && !queue_.empty() &&
            queue_.back().kind == Kind::kMouseMove) {
            queue_.back() = message;
            return;
        }
        queue_.push_back(message);
    }
    void Clear() { queue_.clear(); }

    void CopyFrame() { PrintCopy(); }
    void Pause() {}
    bool MessageWaiting() { return !queue_.empty(); }
    bool TakeMessage() {
        taken_ = queue_.front();
        queue_.pop_front();
        return taken_.kind != Kind::kQuit;
    }
    void Dispatch() {
        switch (taken_.kind) {
            case Kind::kKeyDown:
                if (HandleKeyDown(taken_.value, taken_.modifiers) == KeyOutcome::kQuit) {
                    Post({Kind::kQuit, 0, 0});
                }
                break;
            case Kind::kButtonDown:
                HandlePress(MessagePosition(taken_.value));
                break;
            case Kind::kMouseMove:
                HandleMove(MessagePosition(taken_.value));
                break;
            case Kind::kButtonUp:
                HandleRelease();
                break;
            case Kind::kQuit:
                break;
        }
    }

   private:
    std::deque<Message> queue_;
    Message taken_ = {Kind::kQuit, 0, 0};
};

void Reset(ReplayPlatform& platform) {
    curve = kInitialCurveState;
    raster = kInitialRasterState;
    input = kInitialInputState;
    history = kInitialHistoryState;
    for (std::uint32_t& pixel : frameBuffer.pixels) pixel = 0;
    platform.Clear();
}

bool RunCommand(const std::string& line, ReplayPlatform& platform) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command.empty()) return true;
    if (command == "reset") {
        Reset(platform);
        return true;
    }
    if (command == "passes") {
        int count = 0;
        if (!(in >> count)) return false;
        for (int pass = 0; pass < count; ++pass) RunFramePass(platform);
        return true;
    }
    if (command == "key") {
        std::uint32_t code = 0;
        std::uint32_t modifiers = 0;
        if (!(in >> code)) return false;
        if (!(in >> modifiers)) {
            if (!in.eof()) return false;
            modifiers = 0;
        }
        platform.Post({Kind::kKeyDown, code, modifiers});
        return true;
    }
    int x = 0, y = 0;
    if (!(in >> x >> y)) return false;
    const std::uint32_t position = PackPosition(x, y);
    if (command == "down")
        platform.Post({Kind::kButtonDown, position, 0});
    else if (command == "move")
        platform.Post({Kind::kMouseMove, position, 0});
    else if (command == "up")
        platform.Post({Kind::kButtonUp, position, 0});
    else
        return false;
    return true;
}

}  // namespace

int main() {
    if (!VariantRunsHere()) {
        std::fprintf(stderr, "replay-events: this processor cannot run the %d-lane evaluator\n",
                     kLanes);
        return kSkipExitCode;
    }
    ReplayPlatform platform;
    Reset(platform);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!RunCommand(line, platform)) {
            std::fprintf(stderr, "replay-events: cannot read the command \"%s\"\n", line.c_str());
            return 2;
        }
    }
    return 0;
}
