#include "editor/history.h"

HistoryState history = kInitialHistoryState;

namespace {

PointSet& SetAt(std::uint32_t count) { return history.pointSets[count % kHistoryLength]; }
HistoryStep& StepAt(std::uint32_t count) { return history.steps[count % kHistoryLength]; }

}  // namespace

// The set at current is written again, from the step's own start: a point set placed
// without a step (the scene tool's, the lane switch's) then still comes back exactly.
void RecordStep(const PointSet& before, const PointSet& after, HistoryStep step) {
    CopyPoints(SetAt(history.current), before);
    ++history.current;
    CopyPoints(SetAt(history.current), after);
    StepAt(history.current) = step;
    history.newest = history.current;
    if (history.current - history.oldest >= kHistoryLength) {
        history.oldest = history.current - (kHistoryLength - 1);
    }
}

bool CanStepBack() { return history.current != history.oldest; }
bool CanStepForward() { return history.current != history.newest; }

bool StepBack(PointSet& points) {
    if (!CanStepBack()) return false;
    history.applied = StepAt(history.current);
    --history.current;
    CopyPoints(points, SetAt(history.current));
    return true;
}

bool StepForward(PointSet& points) {
    if (!CanStepForward()) return false;
    ++history.current;
    history.applied = StepAt(history.current);
    CopyPoints(points, SetAt(history.current));
    return true;
}
