"""The page's animating pass in headless Chromium or Firefox against its floor, each part of
the floor timed alone in the same run.

On the page itself, once its own editor has ended (Escape): a second instance of the
module runs the page's display frame (its event queue, web/event_queue.js, with nothing
waiting: EditorRunPass, that is RenderScene, the conversion, the page's copy of what
changed (web/canvas_copy.js) through the module's import, the animation step) once per
display frame with the animation on. In turn with it, in display frames of their own, the
parts that no pass can do without, each alone: RenderScene, then one store into each
canvas line that the conversion writes (its memory floor), in an instance of their own;
the animation step; and the copy, both ways: putImageData of the whole frame, and of
exactly the rectangles that the last pass changed. The floor is RenderScene, the step, the
stores and the cheaper copy in this engine. Reports the medians of 300 of each, and the
pass's ratio to the floor (goal: at most 1.1). The machine's load only adds, so up to
three rounds run and the best counts; the run fails where none meets the goal. Then the
busiest display frame the queue allows: as many passes as it runs at most, each taking a
message of a drag (press, move, release, which draws the frame once more), as a share of
the display frame interval, a figure without a goal.

    page_pass.py SITE_DIR WORK_DIR LANES [ENGINE]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))
from browser import CannotRun, Failure, OpenPage, SKIP_EXIT_CODE  # noqa: E402

SAMPLES = 300
ROUNDS = 3
RATIO_GOAL = 1.1

# The page's own modules, from the site, and a module instance loaded by the page's own
# loader (web/editor_module.js) from the site's file of that lane width: the owner of its
# exports, which the benchmark calls through .exports, as the tests do.
LOADER = """
const { LoadEditorModule } = await import('./editor_module.js');
const { CreateEventQueue, kPassesPerDisplayFrame } = await import('./event_queue.js');
const { CopyEngine, CreateCanvasCopy, kCallCostInPixels } = await import('./canvas_copy.js');
const Instance = (lanes, copyCanvas = () => {}) =>
  LoadEditorModule(`editor-${lanes}.wasm`, { copyCanvas });
"""

# The animating pass and its parts, each in display frames of its own, in turn.
MEASURE_PASS = """
const [lanes, samples] = arguments;
return (async () => {
// LOADER
const context = document.getElementById('frame').getContext('2d', { alpha: false });
let copy = null;
// The rectangles of the pass's last copy, kept for the copy of exactly them alone.
const lastRects = new Int32Array(4 * 4096);
let lastCount = 0;
const editor = await Instance(lanes, (rects) => {
  lastRects.set(rects);
  lastCount = rects.length / 4;
  copy.Copy(rects);
});
const pixels = new ImageData(editor.CanvasPixels(), editor.width, editor.height);
// The page's own copy, as it chooses in this engine.
const callCost = kCallCostInPixels[CopyEngine(navigator.userAgent)];
copy = CreateCanvasCopy(context, pixels, callCost);
// RenderScene and the stores run in an instance of their own, whose canvas is never shown:
// in the pass's instance they would leave their notes to the next pass's conversion and
// wrong canvas pixels. After each, an untimed pass converts and takes its step, so that
// both instances draw the same scenes. The step, timed a hundred at a time, runs in a third.
const alone = await Instance(lanes);
const stepper = await Instance(lanes);
for (const instance of [editor, alone, stepper]) instance.KeyDown(instance.keys.F1);
const queue = CreateEventQueue({ module: editor });
const times = { pass: [], whole: [], rects: [], render: [], stores: [], step: [], counts: [] };
const frameTimes = [];
const kSteps = 100;
const kinds = [
  () => {
    const start = performance.now();
    queue.RunDisplayFrame();
    times.pass.push(performance.now() - start);
    times.counts.push(lastCount);
  },
  () => {
    const start = performance.now();
    context.putImageData(pixels, 0, 0);
    times.whole.push(performance.now() - start);
  },
  () => {
    const start = performance.now();
    for (let at = 0; at < lastCount * 4; at += 4) {
      context.putImageData(pixels, 0, 0, lastRects[at], lastRects[at + 1], lastRects[at + 2],
        lastRects[at + 3]);
    }
    times.rects.push(performance.now() - start);
  },
  () => {
    const start = performance.now();
    alone.exports.EditorRenderScene();
    const rendered = performance.now();
    alone.exports.EditorStoreConvertedLines();
    times.stores.push(performance.now() - rendered);
    times.render.push(rendered - start);
    alone.RunPass();
  },
  () => {
    const start = performance.now();
    for (let step = 0; step < kSteps; ++step) stepper.exports.EditorAnimateStep();
    times.step.push((performance.now() - start) / kSteps);
  },
];
await new Promise((done) => {
  function Tick(now) {
    kinds[frameTimes.length % kinds.length]();
    frameTimes.push(now);
    if (times.step.length < samples) requestAnimationFrame(Tick);
    else done();
  }
  requestAnimationFrame(Tick);
});
return { ...times, frameTimes, callCost: callCost === Infinity ? 0 : callCost };
})();
"""

# The busiest display frame: as many passes as the queue runs, each with a drag's message.
MEASURE_BURST = """
const [lanes, samples] = arguments;
return (async () => {
// LOADER
const context = document.getElementById('frame').getContext('2d', { alpha: false });
let copy = null;
const editor = await Instance(lanes, (rects) => copy.Copy(rects));
const pixels = new ImageData(editor.CanvasPixels(), editor.width, editor.height);
copy = CreateCanvasCopy(context, pixels, kCallCostInPixels[CopyEngine(navigator.userAgent)]);
const queue = CreateEventQueue({ module: editor });
// A drag of point 2 (its square at 495..499, 88..92 while the animation is off) and back.
const drag = [
  { type: 'down', pointerId: 1, button: 0, buttons: 1, x: 497, y: 90, reach: 0 },
  { type: 'move', pointerId: 1, buttons: 1, x: 800, y: 600, onCanvas: true, reach: 0 },
  { type: 'up', pointerId: 1, buttons: 0 },
  { type: 'down', pointerId: 1, button: 0, buttons: 1, x: 797, y: 600, reach: 0 },
  { type: 'move', pointerId: 1, buttons: 1, x: 500, y: 90, onCanvas: true, reach: 0 },
  { type: 'up', pointerId: 1, buttons: 0 },
];
const burst = [], passCounts = [], frameTimes = [];
queue.RunDisplayFrame();
await new Promise((done) => {
  function Burst(now) {
    frameTimes.push(now);
    for (let count = 0; count < kPassesPerDisplayFrame; ++count) {
      queue.Push({ ...drag[(burst.length * kPassesPerDisplayFrame + count) % drag.length] });
    }
    const start = performance.now();
    passCounts.push(queue.RunDisplayFrame());
    burst.push(performance.now() - start);
    if (burst.length < samples) requestAnimationFrame(Burst);
    else done();
  }
  requestAnimationFrame(Burst);
});
return { burst, passCounts, frameTimes };
})();
"""


def Median(values):
    values = sorted(values)
    return values[len(values) // 2]


def Interval(frame_times):
    return Median([b - a for a, b in zip(frame_times, frame_times[1:])])


def PassRound(page, lanes):
    """One round of the animating pass and its parts: the figures and the ratio."""
    result = page.script_promise(MEASURE_PASS.replace("// LOADER\n", LOADER), lanes, SAMPLES)
    figures = {name: Median(result[name]) for name in
               ("pass", "whole", "rects", "render", "stores", "step", "counts")}
    figures["copy"] = min(figures["whole"], figures["rects"])
    figures["floor"] = figures["render"] + figures["step"] + figures["stores"] + figures["copy"]
    figures["ratio"] = figures["pass"] / figures["floor"]
    figures["interval"] = Interval(result["frameTimes"])
    figures["callCost"] = result["callCost"]
    return figures


def PrintPass(engine, lanes, round_number, f):
    print("page pass, %s, %d lanes, round %d: pass %.3f ms against its floor %.3f ms "
          "(RenderScene %.3f + animation step %.4f + one store into each converted canvas "
          "line %.3f + the cheaper copy %.3f: whole frame %.3f, the %d rectangles written "
          "%.3f; the page copies %s), ratio %.3f"
          % (engine, lanes, round_number, f["pass"], f["floor"], f["render"], f["step"],
             f["stores"], f["copy"], f["whole"], f["counts"], f["rects"],
             "the rectangles where they and a call's %d pixels each cost less than the whole "
             "frame" % f["callCost"] if f["callCost"] else "the whole frame",
             f["ratio"]))


def Burst(page, lanes, pass_ms, engine):
    result = page.script_promise(MEASURE_BURST.replace("// LOADER\n", LOADER), lanes, SAMPLES)
    burst_ms, interval = Median(result["burst"]), Interval(result["frameTimes"])
    print("page display frame of %d passes, each with a message of a drag, %s, %d lanes: "
          "%.3f ms, %.1f %% of the %.2f ms display frame interval, %.2f x the animating pass"
          % (max(result["passCounts"]), engine, lanes, burst_ms, 100 * burst_ms / interval,
             interval, burst_ms / pass_ms))


def main():
    site_dir, work_dir, lanes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    engine = sys.argv[4] if len(sys.argv) > 4 else "chromium"
    os.makedirs(work_dir, exist_ok=True)
    try:
        with OpenPage(site_dir, work_dir, engine, isolated=True,
                      query="?lanes=%d" % lanes) as page:
            page.key("Escape")
            page.wait_for("the page's own editor to end", lambda: page.state() == "ended")
            if hasattr(page, "driver"):
                page.driver.set_script_timeout(120)
            best = None
            for round_number in range(1, ROUNDS + 1):
                figures = PassRound(page, lanes)
                PrintPass(engine, lanes, round_number, figures)
                if best is None or figures["ratio"] < best["ratio"]:
                    best = figures
                if best["ratio"] <= RATIO_GOAL:
                    break
            Burst(page, lanes, best["pass"], engine)
    except CannotRun as reason:
        print("SKIPPED: %s cannot run here: %s" % (engine, reason))
        return SKIP_EXIT_CODE
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("page pass, %s, %d lanes: %.1f %% of the %.2f ms display frame interval; best "
          "ratio to the floor %.3f, goal at most %.2f"
          % (engine, lanes, 100 * best["pass"] / best["interval"], best["interval"],
             best["ratio"], RATIO_GOAL))
    if best["ratio"] > RATIO_GOAL:
        print("FAIL: the animating pass is %.3f x its floor in each of %d rounds, above the "
              "goal of %.2f" % (best["ratio"], ROUNDS, RATIO_GOAL))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
