"""A whole pass of the page in headless Chromium against the two parts that no pass can do
without: the canvas copy and RenderScene.

On the page itself, once its own editor has ended (Escape): a second instance of the
module, loaded by the page's own loader (web/editor_module.js), runs the page's display
frame (its event queue, web/event_queue.js, with nothing waiting: EditorRunPass, that is
render, the conversion, putImageData through the module's import, the animation step)
once per display frame with the animation on, and in turn
with it putImageData of the frame already converted, and RenderScene alone, the full
clear and the drawing that every frame needs before any conversion or copy. Every pass
draws the frame from nothing, so the copy plus RenderScene is the bound it is held
against. Reports the medians of 300 of each, the pass's ratio to the bound, and the
pass's share of the display frame interval, a figure that moves with the machine's load;
a ratio is never a failure. Then the busiest display frame the queue allows: as many
passes as it runs at most, each taking a message of a drag (press, move, release, which
draws the frame once more), as a share of the display frame interval.

    page_pass.py SITE_DIR WORK_DIR LANES
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from selenium.webdriver.common.keys import Keys  # noqa: E402

from browser import Failure, OpenPage  # noqa: E402

SAMPLES = 300
RATIO_GOAL = 1.05

MEASURE = """
const [lanes, samples] = arguments;
const done = arguments[arguments.length - 1];
(async () => {
// The page's own loader and queue, from the site.
const { LoadEditorModule } = await import('./editor_module.js');
const { CreateEventQueue, kPassesPerDisplayFrame } = await import('./event_queue.js');
const address = `editor-${lanes}.wasm`;
const context = document.getElementById('frame').getContext('2d', { alpha: false });
let pixels = null;
const editor = await LoadEditorModule(address,
    { copyCanvas: () => context.putImageData(pixels, 0, 0) });
// RenderScene alone runs in an instance of its own: in the pass's instance it would leave
// its notes of written blocks to the next pass's conversion and step the curve once more
// between passes, work that the page's passes never have. After each RenderScene timed
// there, an untimed pass takes its step, so that both instances draw the same scenes.
const alone = await LoadEditorModule(address);
pixels = new ImageData(editor.CanvasPixels(), editor.width, editor.height);
editor.KeyDown(editor.keys.F1);
alone.KeyDown(alone.keys.F1);
// The page's own queue around the module, as the page runs its display frames.
const queue = CreateEventQueue({ module: editor });
const pass = [], copy = [], render = [], frameTimes = [];
function Tick(now) {
  frameTimes.push(now);
  const start = performance.now();
  const kind = frameTimes.length % 3;
  if (kind === 0) {
    queue.RunDisplayFrame();
    pass.push(performance.now() - start);
  } else if (kind === 1) {
    context.putImageData(pixels, 0, 0);
    copy.push(performance.now() - start);
  } else {
    alone.exports.EditorRenderScene();
    render.push(performance.now() - start);
    alone.RunPass();
  }
  if (Math.min(pass.length, copy.length, render.length) < samples) requestAnimationFrame(Tick);
  else requestAnimationFrame(Burst);
}
// A drag of point 2 (its square at 495..499, 88..92 while the animation is off) and back.
const burst = [], passCounts = [];
const drag = [
  { type: 'down', pointerId: 1, button: 0, buttons: 1, x: 497, y: 90, reach: 0 },
  { type: 'move', pointerId: 1, buttons: 1, x: 800, y: 600, onCanvas: true, reach: 0 },
  { type: 'up', pointerId: 1, buttons: 0 },
  { type: 'down', pointerId: 1, button: 0, buttons: 1, x: 797, y: 600, reach: 0 },
  { type: 'move', pointerId: 1, buttons: 1, x: 500, y: 90, onCanvas: true, reach: 0 },
  { type: 'up', pointerId: 1, buttons: 0 },
];
function Burst() {
  if (burst.length === 0) editor.KeyDown(editor.keys.F1);
  for (let count = 0; count < kPassesPerDisplayFrame; ++count) {
    queue.Push({ ...drag[(burst.length * kPassesPerDisplayFrame + count) % drag.length] });
  }
  const start = performance.now();
  passCounts.push(queue.RunDisplayFrame());
  burst.push(performance.now() - start);
  if (burst.length < samples) requestAnimationFrame(Burst);
  else done({ pass, copy, render, frameTimes, burst, passCounts });
}
requestAnimationFrame(Tick);
})().catch((error) => done({ error: String(error) }));
"""


def Median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    site_dir, work_dir, lanes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.makedirs(work_dir, exist_ok=True)
    try:
        with OpenPage(site_dir, work_dir, isolated=True, query="?lanes=%d" % lanes) as page:
            page.key(Keys.ESCAPE)
            page.wait_for("the page's own editor to end", lambda: page.state() == "ended")
            page.driver.set_script_timeout(120)
            result = page.driver.execute_async_script(MEASURE, lanes, SAMPLES)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    if "error" in result:
        print("FAIL: %s" % result["error"])
        return 1
    frames = result["frameTimes"]
    interval = Median([b - a for a, b in zip(frames, frames[1:])])
    pass_ms, copy_ms = Median(result["pass"]), Median(result["copy"])
    render_ms = Median(result["render"])
    bound_ms = copy_ms + render_ms
    ratio = pass_ms / bound_ms
    print("page pass, %d lanes: pass %.3f ms against putImageData alone %.3f ms + RenderScene "
          "alone %.3f ms = %.3f ms, ratio %.3f (goal at most %.2f: %s)"
          % (lanes, pass_ms, copy_ms, render_ms, bound_ms, ratio, RATIO_GOAL,
             "met" if ratio <= RATIO_GOAL else "NOT met"))
    print("page pass, %d lanes: %.1f %% of the %.2f ms display frame interval"
          % (lanes, 100 * pass_ms / interval, interval))
    burst_ms = Median(result["burst"])
    print("page display frame of %d passes, each with a message of a drag, %d lanes: %.3f ms, "
          "%.1f %% of the display frame interval, %.2f x the pass"
          % (max(result["passCounts"]), lanes, burst_ms, 100 * burst_ms / interval,
             burst_ms / pass_ms))
    return 0


if __name__ == "__main__":
    sys.exit(main())
