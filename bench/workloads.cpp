#include "bench/workloads.h"

#include "bench/floor_fills.h"
#include "bench/overlay_rows.h"
#include "bench/scalar_curve.h"
#include "curve/curve_state.h"
#include "curve/scene.h"
#include "curve/segment.h"
#include "raster/frame.h"
#include "support/vocabulary.h"

namespace {

void PrepareNothing() {}

// Segment 0 of the initial scene, at the parameter values of the linked evaluator.
struct EvaluationData {
    float t[kStepsPerSegment];
    float x[kStepsPerSegment];
    float y[kStepsPerSegment];
};
EvaluationData evaluation;

void PrepareEvaluation() {
    curve = kInitialCurveState;
    curve.segmentPoints = SegmentOf(curve.controlPoints, 0);
    SegmentParameters(evaluation.t);
}

void EvaluateWithLanes() {
    for (int s = 0; s < kStepsPerSegment; s += kLanes) {
        EvaluateBatch(evaluation.t + s, evaluation.x + s, evaluation.y + s);
    }
}

void EvaluateOneAtATime() {
    EvaluateScalar(curve.segmentPoints, evaluation.t, evaluation.x, evaluation.y, kStepsPerSegment);
}

// The initial scene; the polyline cursor carries over from one pass to the next, as in
// the frame loop, so every pass after the first closes the seam.
void PrepareOverlay() { curve = kInitialCurveState; }

void PrepareAnimating() {
    curve = kInitialCurveState;
    curve.animating = 0xFF;
}

// The overlay and its floor are timed where the pass comes to them: after a pass that
// animates, which clears the frame and draws the curve, untimed.
void PrepareOverlayRows() {
    RecordOverlayRows();
    PrepareAnimating();
}

}  // namespace

std::vector<Workload> PortableFloorFills() {
    std::vector<Workload> fills = {
        {"fill.std_fill", "std::fill", PrepareNothing, FillStdFill, nullptr}};
    for (const Workload& fill : FamilyFloorFills()) fills.push_back(fill);
    return fills;
}

std::vector<Workload> CoreWorkloads() {
    return {
        {"clear_frame", "ClearFrame", PrepareNothing, ClearFrame, nullptr},
        {"render_overlay", "RenderScene, overlay on", PrepareOverlay, RenderScene, nullptr},
        {"render_animating", "RenderScene, animating", PrepareAnimating, RenderScene, nullptr},
        {"overlay", "DrawOverlay, after the curve", PrepareAnimating, DrawOverlay, RenderScene},
        {"overlay_rows", "a store in each overlay row", PrepareOverlayRows, WriteOverlayRowPixels,
         RenderScene},
        {"evaluate_lanes", "EvaluateBatch, one segment", PrepareEvaluation, EvaluateWithLanes,
         nullptr},
        {"evaluate_scalar", "scalar loop, one segment", PrepareEvaluation, EvaluateOneAtATime,
         nullptr},
    };
}
