// The edits that can be undone: a fixed ring of earlier point sets, each kept with the step
// that led to it, so that a shell can say what an undo took back. No allocation: the ring
// is static, as all the editor's state is, and a plain record, so that the page can carry
// it byte for byte from one module's memory to the other's when it switches lane widths.
//
// Only the ring lives here. When a step begins and ends, and when undo and redo may act,
// is decided with the rest of the input (editor/input.cpp).
#pragma once
#include <cstdint>

#include "curve/curve_state.h"

enum class StepKind : std::uint8_t {
    kNone,         // nothing undone or redone yet
    kDrag,         // a drag of the step's point, press to release
    kAnimation,    // the animation stopped, having moved the points
    kPaste,        // a curve pasted
    kPanelCommit,  // the page's points panel: a field of the step's point committed
    kReset,        // the page's Reset: the initial curve
    kAddress,      // the page's address opened
    kFile,         // a saved curve opened
};

constexpr std::uint32_t kStepKindCount = 8;

struct HistoryStep {
    StepKind kind;
    std::uint8_t point;  // the point dragged or committed; 0 for the other kinds
};

using PointSet = ControlPoint[kControlPointCount];

// Point sets kept; one fewer steps can be undone, the oldest dropping off.
constexpr std::uint32_t kHistoryLength = 128;
static_assert((kHistoryLength & (kHistoryLength - 1)) == 0,
              "the counters wrap at 2^32, which a power of two divides");

struct HistoryState {
    PointSet pointSets[kHistoryLength];
    // steps[n % kHistoryLength]: the step that led to pointSets[n % kHistoryLength].
    HistoryStep steps[kHistoryLength];
    // Counters of the run's point sets, taken modulo kHistoryLength to index the ring:
    // oldest <= current <= newest, in the order of unsigned differences.
    std::uint32_t oldest;   // the earliest set still kept
    std::uint32_t current;  // the set the points are at
    std::uint32_t newest;   // the last set that redo reaches
    // The points when the drag or animation now under way began (editor/input.cpp).
    PointSet editStart;
    // The step that the last undo or redo took back or replayed.
    HistoryStep applied;
};

// Zero: no step, and the first one records the points it started from.
constexpr HistoryState kInitialHistoryState = {};

extern HistoryState history;

inline void CopyPoints(PointSet& to, const PointSet& from) {
    for (int i = 0; i < kControlPointCount; ++i) to[i] = from[i];
}

inline bool SamePoints(const PointSet& a, const PointSet& b) {
    for (int i = 0; i < kControlPointCount; ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return true;
}

// One step from before to after. Drops every step that could have been redone, and the
// oldest once the ring is full.
void RecordStep(const PointSet& before, const PointSet& after, HistoryStep step);

bool CanStepBack();
bool CanStepForward();

// Each writes the set it moves to into points and notes the step in history.applied;
// false, with nothing changed, where there is no step to take.
bool StepBack(PointSet& points);
bool StepForward(PointSet& points);
