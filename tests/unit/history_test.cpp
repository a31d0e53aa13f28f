// Undo and redo through the keys, as a user edits: sequences of drags, the animation,
// pastes and undo and redo keys, each checked after every edit against a plain model of
// what the user expects: a list of the curves seen at the end of each step, and where in
// it the editor stands.
#include "editor/history.h"

#include <doctest.h>

#include <string>
#include <vector>

#include "curve/bounce.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "editor/input.h"
#include "raster/frame.h"
#include "tests/support/editor_reset.h"

namespace {

struct Points {
    ControlPoint p[kControlPointCount];
    bool operator==(const Points& other) const {
        for (int i = 0; i < kControlPointCount; ++i) {
            if (p[i].x != other.p[i].x || p[i].y != other.p[i].y) return false;
        }
        return true;
    }
};

std::string Text(const Points& points) {
    std::string text;
    for (const ControlPoint& point : points.p) {
        text += std::to_string(point.x) + "," + std::to_string(point.y) + " ";
    }
    return text;
}

Points Current() {
    Points points;
    for (int i = 0; i < kControlPointCount; ++i) points.p[i] = curve.controlPoints[i];
    return points;
}

// What the user expects: the curves at the end of each step since the start, the oldest
// ones dropped once more than the editor keeps, and the one shown.
class Model {
   public:
    explicit Model(const Points& start) : sets_{start}, kinds_{{StepKind::kNone, 0}} {}

    void Edit(const Points& after, HistoryStep step) {
        if (after == sets_[at_]) return;
        sets_.resize(at_ + 1);
        kinds_.resize(at_ + 1);
        sets_.push_back(after);
        kinds_.push_back(step);
        ++at_;
        if (sets_.size() > kHistoryLength) {
            sets_.erase(sets_.begin());
            kinds_.erase(kinds_.begin());
            --at_;
        }
    }
    HistoryStep Undo() { return kinds_[at_--]; }
    HistoryStep Redo() { return kinds_[++at_]; }
    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < sets_.size(); }
    const Points& Shown() const { return sets_[at_]; }

   private:
    std::vector<Points> sets_;
    std::vector<HistoryStep> kinds_;
    std::size_t at_ = 0;
};

enum class Op {
    kDrag,        // press on point's square, move to (x, y), release
    kPress,       // press on point's square
    kMove,        // move to (x, y)
    kRelease,     //
    kF1,          //
    kSteps,       // x animation steps
    kUndo,        // Ctrl+Z
    kRedoY,       // Ctrl+Y
    kRedoShiftZ,  // Ctrl+Shift+Z
    kPaste,       // the curve of the paste table's row x
    kManyDrags,   // x drags, to and fro
};

struct Action {
    Op op;
    int point;
    int x;
    int y;
};

// The point's square lies left of its position; a press 3 columns left of it is inside,
// unless a square of a higher index covers it, which the press checks.
void PressOn(int point) {
    const ControlPoint at = curve.controlPoints[point];
    const FramePoint press = {at.x - 3, at.y};
    CHECK(PickAt(press) == point);
    HandlePress(press);
}

constexpr Points kPasted[] = {
    {{{100, 100},
      {200, 900},
      {300, 100},
      {400, 900},
      {500, 100},
      {600, 900},
      {700, 100},
      {800, 900},
      {900, 100}}},
    {{{1279, 0},
      {0, 1023},
      {640, 512},
      {20, 20},
      {1200, 40},
      {30, 1000},
      {1100, 1000},
      {640, 30},
      {640, 990}}},
};

// One action, on the editor and on the model. The frame is drawn first, as each pass does
// before its message.
void Run(const Action& a, Model& model, HistoryStep& undone) {
    RenderScene();
    const std::uint32_t ctrl = kModifierCtrl;
    switch (a.op) {
        case Op::kDrag:
            PressOn(a.point);
            HandleMove({a.x, a.y});
            HandleRelease();
            model.Edit(Current(), {StepKind::kDrag, static_cast<std::uint8_t>(a.point)});
            break;
        case Op::kPress:
            PressOn(a.point);
            break;
        case Op::kMove:
            HandleMove({a.x, a.y});
            break;
        case Op::kRelease:
            HandleRelease();
            if (curve.animating == 0) {
                model.Edit(Current(), {StepKind::kDrag, static_cast<std::uint8_t>(a.point)});
            }
            break;
        case Op::kF1:
            HandleKeyDown(kKeyF1, 0);
            if (curve.animating == 0 && input.dragging == 0) {
                model.Edit(Current(), {StepKind::kAnimation, 0});
            }
            break;
        case Op::kSteps:
            for (int i = 0; i < a.x; ++i) AnimateStep();
            break;
        case Op::kUndo: {
            const bool can = model.CanUndo() && curve.animating == 0 && input.dragging == 0;
            CHECK(HandleKeyDown(kKeyZ, ctrl) == (can ? KeyOutcome::kUndone : KeyOutcome::kNothing));
            if (can) undone = model.Undo();
            break;
        }
        case Op::kRedoY:
        case Op::kRedoShiftZ: {
            const bool can = model.CanRedo() && curve.animating == 0 && input.dragging == 0;
            const KeyOutcome outcome = a.op == Op::kRedoY
                                           ? HandleKeyDown(kKeyY, ctrl)
                                           : HandleKeyDown(kKeyZ, ctrl | kModifierShift);
            CHECK(outcome == (can ? KeyOutcome::kRedone : KeyOutcome::kNothing));
            if (can) undone = model.Redo();
            break;
        }
        case Op::kPaste: {
            PlaceCurve(kPasted[a.x].p, {StepKind::kPaste, 0});
            if (curve.animating == 0 && input.dragging == 0) {
                model.Edit(kPasted[a.x], {StepKind::kPaste, 0});
            }
            break;
        }
        case Op::kManyDrags:
            for (int i = 0; i < a.x; ++i) {
                const int x = 300 + 7 * (i % 50);
                Run({Op::kDrag, a.point, x, 400 + (i / 50)}, model, undone);
            }
            break;
    }
}

struct Sequence {
    std::string fault;  // what the sequence catches, in CAPTURE
    std::vector<Action> actions;
};

}  // namespace

TEST_CASE("undo and redo follow every edit sequence as the user expects") {
    const Sequence sequences[] = {
        {"three drags undone one by one and redone",
         {{Op::kDrag, 3, 700, 420},
          {Op::kDrag, 5, 900, 600},
          {Op::kDrag, 0, 300, 500},
          {Op::kUndo},
          {Op::kUndo},
          {Op::kUndo},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kRedoShiftZ},
          {Op::kRedoY},
          {Op::kRedoY}}},
        {"a drag that moves nothing is no step",
         {{Op::kDrag, 3, 700, 420},
          {Op::kPress, 5},
          {Op::kRelease, 5},
          {Op::kDrag, 2, 500, 90},
          {Op::kUndo},
          {Op::kUndo}}},
        {"a drag that comes back to where it began is no step",
         {{Op::kDrag, 3, 700, 420},
          {Op::kPress, 6},
          {Op::kMove, 6, 100, 100},
          {Op::kMove, 6, 999, 470},
          {Op::kRelease, 6},
          {Op::kUndo},
          {Op::kUndo}}},
        {"a new edit after an undo drops the steps that could be redone",
         {{Op::kDrag, 3, 700, 420},
          {Op::kDrag, 5, 900, 600},
          {Op::kUndo},
          {Op::kDrag, 7, 250, 300},
          {Op::kRedoY},
          {Op::kUndo},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kRedoY},
          {Op::kRedoY}}},
        {"undo and redo during a drag do nothing; the drag is one step",
         {{Op::kDrag, 3, 700, 420},
          {Op::kUndo},
          {Op::kPress, 5},
          {Op::kMove, 5, 800, 800},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kMove, 5, 820, 790},
          {Op::kRelease, 5},
          {Op::kUndo},
          {Op::kUndo}}},
        {"undo while animating does nothing; the animation stopping is one step",
         {{Op::kDrag, 3, 700, 420},
          {Op::kF1},
          {Op::kSteps, 0, 25},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kSteps, 0, 5},
          {Op::kF1},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kUndo},
          {Op::kUndo}}},
        {"an animation stopped before it stepped is no step",
         {{Op::kDrag, 3, 700, 420}, {Op::kF1}, {Op::kF1}, {Op::kUndo}, {Op::kUndo}}},
        {"a paste is one step, the same curve again none, and a paste while animating is "
         "part of the animation's step",
         {{Op::kPaste, 0, 0},
          {Op::kPaste, 0, 0},
          {Op::kDrag, 3, 450, 450},
          {Op::kPaste, 0, 1},
          {Op::kUndo},
          {Op::kUndo},
          {Op::kRedoY},
          {Op::kF1},
          {Op::kSteps, 0, 3},
          {Op::kPaste, 0, 0},
          {Op::kSteps, 0, 3},
          {Op::kF1},
          {Op::kUndo},
          {Op::kRedoY}}},
        {"the ring wraps: the latest steps stay, the oldest drop off",
         {{Op::kManyDrags, 3, 140}, {Op::kUndo}, {Op::kUndo}, {Op::kRedoY}, {Op::kRedoY}}},
    };
    for (const Sequence& sequence : sequences) {
        CAPTURE(sequence.fault);
        ResetEditor();
        Model model(Current());
        int step = 0;
        for (const Action& action : sequence.actions) {
            CAPTURE(step);
            HistoryStep undone = {StepKind::kNone, 0};
            const Points before = Current();
            const bool underWay = curve.animating != 0 || input.dragging != 0;
            Run(action, model, undone);
            if (action.op == Op::kUndo || action.op == Op::kRedoY || action.op == Op::kRedoShiftZ) {
                CHECK(Text(Current()) == Text(underWay ? before : model.Shown()));
                if (undone.kind != StepKind::kNone) {
                    CHECK(history.applied.kind == undone.kind);
                    CHECK(history.applied.point == undone.point);
                }
            }
            if (curve.animating == 0 && input.dragging == 0) {
                CHECK(Text(Current()) == Text(model.Shown()));
                CHECK(CanStepBack() == model.CanUndo());
                CHECK(CanStepForward() == model.CanRedo());
            }
            ++step;
        }
    }
}

TEST_CASE("the ring keeps exactly its length less one steps") {
    ResetEditor();
    const Points start = Current();
    Model model(start);
    HistoryStep undone = {};
    Run({Op::kManyDrags, 4, static_cast<int>(kHistoryLength) + 30}, model, undone);
    std::uint32_t undos = 0;
    while (HandleKeyDown(kKeyZ, kModifierCtrl) == KeyOutcome::kUndone) {
        model.Undo();
        ++undos;
    }
    CHECK(undos == kHistoryLength - 1);
    CHECK(Text(Current()) == Text(model.Shown()));  // not the start: that one dropped off
    CHECK(curve.controlPoints[4].x != start.p[4].x);
    std::uint32_t redos = 0;
    while (HandleKeyDown(kKeyY, kModifierCtrl) == KeyOutcome::kRedone) ++redos;
    CHECK(redos == kHistoryLength - 1);
}

TEST_CASE("undo draws the points it brings back, with the seam closed") {
    ResetEditor();
    RenderScene();
    RenderScene();
    std::vector<std::uint32_t> start(std::begin(frameBuffer.pixels), std::end(frameBuffer.pixels));
    PressOn(3);
    HandleMove({700, 420});
    HandleRelease();
    RenderScene();
    CHECK(HandleKeyDown(kKeyZ, kModifierCtrl) == KeyOutcome::kUndone);
    // The next pass draws from the cursor that the undo's own drawing left: the frame
    // shown is the start's second frame exactly.
    RenderScene();
    CHECK(std::equal(start.begin(), start.end(), std::begin(frameBuffer.pixels)));
}

TEST_CASE("a point set placed in the ring out of the frame comes back inside it") {
    ResetEditor();
    PressOn(0);
    HandleMove({400, 400});
    HandleRelease();
    // The page copies the ring in from the other module's memory: whatever it holds, the
    // drawing needs every point inside the frame.
    history.pointSets[0][2] = {-40, 5000};
    CHECK(Undo());
    CHECK(curve.controlPoints[2].x == 0);
    CHECK(curve.controlPoints[2].y == kFrameHeight - 1);
}
