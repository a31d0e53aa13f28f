// Where the animation step sits in a frame pass: after the copy and the pause, before the
// message. The pass runs here over a scripted platform that hands out messages one per
// pass and notes, at each of its calls, what the state and the frame were.
#include "editor/frame_pass.h"

#include <doctest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/message_position.h"
#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "tests/support/editor_reset.h"
#include "tests/support/frame_pixels.h"

namespace {

struct Message {
    enum Kind { kKeyDown, kPress, kMove, kRelease, kQuit } kind;
    std::uint32_t value;  // the key, or the packed position
};

// The nine control points, packed, and their bounce directions: what one animation step
// starts from and changes.
struct Points {
    std::vector<std::uint32_t> packed;
    std::vector<int> directions;  // dirX * 2 + dirY
    bool operator==(const Points& other) const {
        return packed == other.packed && directions == other.directions;
    }
};

std::ostream& operator<<(std::ostream& out, const Points& points) {
    out << "{";
    for (std::size_t k = 0; k < points.packed.size(); ++k) {
        const ControlPoint c = Unpack(points.packed[k]);
        out << " (" << c.x << ", " << c.y << " dir " << points.directions[k] << ")";
    }
    return out << " }";
}

Points PointsOf(const CurveState& state) {
    Points points;
    for (int k = 0; k < kControlPointCount; ++k) {
        const BounceDirection& d = state.bounceDirections[k];
        points.packed.push_back(Pack(state.controlPoints[k]));
        points.directions.push_back(d.dirX * 2 + d.dirY);
    }
    return points;
}

Points CurrentPoints() { return PointsOf(curve); }

// What the platform saw at one of its calls.
struct Call {
    std::string name;
    Points points;
    bool animating;
};

// What a copy showed, and whether it was the frame that the state at the copy draws.
struct Copy {
    Points points;
    bool animating;
    bool showsFreshFrame;
};

class ScriptedPlatform {
   public:
    explicit ScriptedPlatform(std::vector<Message> messages)
        : messages_(std::move(messages)), cursorAtPassStart_(curve.polylineCursor) {}

    void CopyFrame() {
        Note("copy");
        copies.push_back({CurrentPoints(), curve.animating != 0, ShowsFreshFrame()});
    }
    void Pause() { Note("pause"); }
    bool MessageWaiting() {
        Note("peek");
        const bool waiting = next_ < messages_.size();
        if (!waiting) cursorAtPassStart_ = curve.polylineCursor;
        return waiting;
    }
    bool TakeMessage() {
        Note("take");
        taken_ = messages_[next_++];
        return taken_.kind != Message::kQuit;
    }
    // The branches of the window procedure (app/window_proc.cpp, which needs Windows),
    // restated: each message goes to its handler.
    void Dispatch() {
        Note("dispatch");
        switch (taken_.kind) {
            case Message::kKeyDown:
                if (HandleKeyDown(taken_.value, 0) == KeyOutcome::kQuit) {
                    messages_.push_back({Message::kQuit, 0});
                }
                break;
            case Message::kPress:
                HandlePress(MessagePosition(taken_.value));
                break;
            case Message::kMove:
                HandleMove(MessagePosition(taken_.value));
                break;
            case Message::kRelease:
                HandleRelease();
                break;
            case Message::kQuit:
                break;
        }
        cursorAtPassStart_ = curve.polylineCursor;
    }

    std::vector<Call> calls;
    std::vector<Copy> copies;

   private:
    void Note(const char* name) { calls.push_back({name, CurrentPoints(), curve.animating != 0}); }

    // Draws the state as it stands at the copy, from the cursor that the pass started
    // with, and compares; the frame and the state are put back afterwards, since a press
    // in this pass reads the frame that was copied.
    bool ShowsFreshFrame() {
        const FrameSnapshot shown = TakeSnapshot();
        const CurveState savedCurve = curve;
        const RasterState savedRaster = raster;
        curve.polylineCursor = cursorAtPassStart_;
        RenderScene();
        const bool same = TakeSnapshot() == shown;
        std::copy(shown.begin(), shown.end(), frameBuffer.pixels);
        curve = savedCurve;
        raster = savedRaster;
        return same;
    }

    std::vector<Message> messages_;
    std::size_t next_ = 0;
    Message taken_ = {Message::kQuit, 0};
    PolylineCursor cursorAtPassStart_;
};

// The editor in the middle of a run: one pass drawn, so the seam is closed.
void StartMidRun() {
    ResetEditor();
    RenderScene();
}

// The points one animation step further, by the product's own step, which the bounce
// tests pin down: what matters here is only where in the pass it runs.
Points Stepped(const Points& points) {
    const CurveState saved = curve;
    for (int k = 0; k < kControlPointCount; ++k) {
        curve.controlPoints[k] = Unpack(points.packed[k]);
        curve.bounceDirections[k] = {std::uint8_t(points.directions[k] >> 1),
                                     std::uint8_t(points.directions[k] & 1)};
    }
    AnimateStep();
    const Points result = CurrentPoints();
    curve = saved;
    return result;
}

const Points kInitialPoints = PointsOf(kInitialCurveState);

// The platform calls in order, as one line.
std::string Names(const std::vector<Call>& calls) {
    std::string names;
    for (const Call& call : calls) names += (names.empty() ? "" : " ") + call.name;
    return names;
}

int RunPasses(ScriptedPlatform& platform, int passes) {
    int run = 0;
    while (run < passes && RunFramePass(platform)) ++run;
    return run;
}

}  // namespace

TEST_CASE("a pass copies, pauses, steps and then takes one message") {
    StartMidRun();
    curve.animating = 0xFF;
    ScriptedPlatform platform({{Message::kKeyDown, 0x41}});
    CHECK(RunPasses(platform, 2) == 2);
    CHECK(Names(platform.calls) == "copy pause peek take dispatch copy pause peek");
    if (platform.calls.size() != 8) return;
    // The step falls between the pause and the look for a message, and only there.
    CHECK(platform.calls[1].points == kInitialPoints);
    CHECK(platform.calls[2].points == Stepped(kInitialPoints));
    CHECK(platform.calls[4].points == Stepped(kInitialPoints));
    CHECK(platform.calls[5].points == Stepped(kInitialPoints));
    CHECK(platform.calls[7].points == Stepped(Stepped(kInitialPoints)));
    for (const Copy& copy : platform.copies) CHECK(copy.showsFreshFrame);
}

TEST_CASE("after F1 the first frame shows the points unmoved, the next ones stepped") {
    StartMidRun();
    ScriptedPlatform platform({{Message::kKeyDown, kKeyF1}});
    CHECK(RunPasses(platform, 4) == 4);
    const std::vector<Copy>& copies = platform.copies;
    CHECK(copies.size() == 4);
    if (copies.size() != 4) return;

    CHECK(!copies[0].animating);
    CHECK(copies[0].points == kInitialPoints);
    CHECK(copies[1].animating);
    CHECK(copies[1].points == kInitialPoints);
    CHECK(copies[2].points == Stepped(kInitialPoints));
    CHECK(copies[3].points == Stepped(Stepped(kInitialPoints)));
    for (const Copy& copy : copies) CHECK(copy.showsFreshFrame);
}

TEST_CASE("a point dragged while animating is drawn at the pointer, then stepped on") {
    StartMidRun();
    const ControlPoint first = {700, 500}, second = {710, 300};
    ScriptedPlatform platform({
        {Message::kPress, PackPosition(600 - 3, 700)},  // inside the square of point 3
        {Message::kKeyDown, kKeyF1},
        {Message::kMove, Pack(first)},
        {Message::kMove, Pack(second)},
        {Message::kRelease, Pack(second)},
    });
    CHECK(RunPasses(platform, 6) == 6);
    const std::vector<Copy>& copies = platform.copies;
    CHECK(copies.size() == 6);
    if (copies.size() != 6) return;

    // Passes 1 and 2 take the press and F1; pass 3 is the first that steps.
    CHECK(copies[2].animating);
    CHECK(copies[2].points == kInitialPoints);
    // Each move lands after its pass's step, so the next copy shows the point at the
    // pointer and every other point stepped once more.
    Points expected = Stepped(copies[2].points);
    expected.packed[3] = Pack(first);
    CHECK(copies[3].points == expected);
    expected = Stepped(copies[3].points);
    expected.packed[3] = Pack(second);
    CHECK(copies[4].points == expected);
    // Released in pass 5: from there the point moves with the others.
    CHECK(copies[5].points == Stepped(copies[4].points));
    CHECK(input.dragging == 0);
    for (const Copy& copy : copies) CHECK(copy.showsFreshFrame);
}

TEST_CASE("Escape ends the loop in the pass that takes the quit message") {
    StartMidRun();
    ScriptedPlatform platform({{Message::kKeyDown, kKeyEscape}});
    CHECK(RunPasses(platform, 5) == 1);
    CHECK(Names(platform.calls) == "copy pause peek take dispatch copy pause peek take");
}
