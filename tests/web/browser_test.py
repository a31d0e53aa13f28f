"""The page in headless Chromium, driven as a user drives it, checked against the native
scene tool of the running module's lane width.

    browser_test.py SITE_DIR TOOL_8 TOOL_4 WORK_DIR CASE [PICTURE]

CASE is one of the functions named in CASES below.
"""

import os
import sys
import time

from selenium.webdriver.common.keys import Keys

from browser import Failure, OpenPage, SceneTool

# Point 2 starts at (500, 90); its square covers columns 495 to 499, rows 88 to 92.
MARKER_2 = (497, 90)
ON_CURVE = (115, 485)      # the first curve point of segment 0: id 0, grabs point 0
BACKGROUND = (1200, 1000)  # far from everything drawn
# Segment 0 with these points draws its step 40 one pixel apart in the two widths.
LANE_ROUNDING = [(0, 730, 175), (1, 1002, 341), (2, 728, 848), (3, 880, 720)]
MARKER_PRESS = [(7, 20), (37, 700), (497, 90), (597, 700)]  # inside squares 0 to 3


def drag_point(page, press, to):
    """Drags from frame pixel press to (about) frame pixel to; returns where it landed,
    the frame pixel under the pointer at the release."""
    start, _ = page.viewport_point(*press)
    end, landed = page.viewport_point(*to)
    page.drag(start, [end])
    return landed


def load(page, tools, work_dir, picture):
    """No console error, no request but to this site, the title and text, the exact
    initial frame on screen."""
    page.wait_for_frame("the initial frame", tools[8].frame())
    title = page.driver.title
    if "F1" not in title or "Escape" not in title or "curve" not in title.lower():
        raise Failure("the title does not say what this is and the controls: " + title)
    text = page.driver.find_element("tag name", "header").text
    for words in ["Drag a red square", "F1", "Escape", "8 lanes", "editor-8.wasm"]:
        if words not in text:
            raise Failure("the page text lacks %r: %s" % (words, text))
    errors = page.console_errors()
    if errors:
        raise Failure("console errors: %s" % errors)
    foreign = [name for name in page.resources() if not name.startswith(page.site.origin)]
    if foreign:
        raise Failure("requests outside this site: %s" % foreign)
    asked = sorted(set(page.site.server.requests))
    expected = ["/editor-8.wasm", "/editor.js", "/index.html"]
    if asked != expected:
        raise Failure("the page asked for %s, not %s" % (asked, expected))
    if picture:
        page.driver.save_screenshot(picture)


def pointer(page, tools, work_dir, picture):
    """A marker follows a drag, a press on the curve grabs point 0, a press on the
    background grabs nothing; each frame exactly the native one."""
    tool = tools[8]
    page.wait_for_frame("the initial frame", tool.frame())
    landed = drag_point(page, ON_CURVE, (300, 600))
    moved = [(0, landed[0], landed[1])]
    page.wait_for_frame("point 0 dragged by the curve", tool.frame(moved))
    landed = drag_point(page, MARKER_2, (812, 433))
    moved.append((2, landed[0], landed[1]))
    page.wait_for_frame("marker 2 dragged", tool.frame(moved))
    # A drag that leaves the canvas goes on following the pointer: the point ends on
    # the frame's edge, where the pointer left it. The square lies left of its point's
    # column; the point's own pixel is the polygon's.
    start, _ = page.viewport_point(landed[0] - 3, landed[1])
    left, top, width, height = page.canvas_box()
    outside = (int(left + width + 40), int(top + 300 * height / 1024))
    page.drag(start, [outside])
    moved[-1] = (2, 1279, page.frame_pixel_at(*outside)[1])
    page.wait_for_frame("marker 2 dragged out past the right edge", tool.frame(moved))
    drag_point(page, BACKGROUND, (640, 512))
    page.wait_frames(5)
    page.wait_for_frame("nothing moved by a press on the background", tool.frame(moved))


def keys(page, tools, work_dir, picture):
    """F1 starts the animation, F1 again stops it where it is; Escape ends the editor."""
    tool = tools[8]
    initial = tool.frame()
    page.wait_for_frame("the initial frame", initial)
    started = time.monotonic()
    page.key(Keys.F1)
    page.wait_for("the animation to start",
                  lambda: page.screenshot_rgb().tobytes() != initial.tobytes())
    # A bound on the steps taken so far: the page steps once a display frame.
    bound = lambda: int((time.monotonic() - started) * 250) + 300
    running = page.screenshot_rgb()
    if tool.find_steps(running, True, bound(), work_dir) is None:
        raise Failure("while animating the canvas shows no frame of the native animation")
    page.key(Keys.F1)
    page.wait_frames(3)
    stopped = page.screenshot_rgb()
    steps = tool.find_steps(stopped, False, bound(), work_dir)
    if steps is None:
        raise Failure("after F1 again the canvas shows no stopped frame of the native "
                      "animation (capture in %s)" % work_dir)
    page.wait_frames(10)
    if page.screenshot_rgb().tobytes() != stopped.tobytes():
        raise Failure("the animation went on after F1 again")
    page.key(Keys.ESCAPE)
    page.wait_for("the page to say that the editor has ended", lambda: page.state() == "ended")
    if "Reload the page" not in page.status():
        raise Failure("the page does not say how to start again: " + page.status())
    drag_point(page, MARKER_PRESS[1], (600, 600))
    page.key(Keys.F1)
    page.wait_frames(10)
    if page.screenshot_rgb().tobytes() != stopped.tobytes():
        raise Failure("the canvas changed after Escape")
    if page.console_errors():
        raise Failure("console errors: %s" % page.console_errors())


def lane_switch(page, tools, work_dir, picture):
    """The lane-rounding scene, dragged into place, shows the 8-lane pixels; the switch
    loads the 4-lane module, and the same scene then shows the 4-lane pixels."""
    for lanes, other in [(8, 4), (4, 8)]:
        page.wait_for_frame("the initial frame, %d lanes" % lanes, tools[lanes].frame())
        moved = []
        for (index, x, y), press in zip(LANE_ROUNDING, MARKER_PRESS):
            landed = drag_point(page, press, (x, y))
            if landed != (x, y):
                raise Failure("the pointer reached %s, not %s" % (landed, (x, y)))
            moved.append((index, x, y))
            page.wait_for_frame("point %d placed, %d lanes" % (index, lanes),
                                tools[lanes].frame(moved))
        if tools[other].frame(moved).tobytes() == page.screenshot_rgb().tobytes():
            raise Failure("the lane-rounding scene shows the %d-lane pixels" % other)
        if lanes == 8:
            page.driver.find_element("css selector", "#lanes option[value='4']").click()
            page.wait_for("the 4-lane module", lambda: "editor-4.wasm" in page.status())
            if "lanes=4" not in page.driver.current_url:
                raise Failure("the address does not keep the choice: " + page.driver.current_url)


def scaled_drag(page, tools, work_dir, picture):
    """However the canvas is shown, the drag lands the point on the frame pixel under the
    pointer, and the canvas holds the native frame."""
    tool = tools[8]
    page.wait_for_frame("the initial frame", tool.frame(), read=page.canvas_rgb)
    left, top, width, height = page.canvas_box()
    ratio = page.driver.execute_script("return window.devicePixelRatio")
    if ratio * width > 1280.5 or ratio * height > 1024.5:
        raise Failure("the canvas is shown larger than its pixels: %gx%g CSS pixels at %g"
                      % (width, height, ratio))
    landed = drag_point(page, MARKER_2, (813, 431))
    page.wait_for_frame("marker 2 under the pointer", tool.frame([(2,) + landed]),
                        read=page.canvas_rgb)


def small_window(page, tools, work_dir, picture):
    """In a window smaller than the frame the canvas is scaled down to fit, and a drag
    still lands where the pointer is."""
    left, top, width, height = page.canvas_box()
    ratio = page.driver.execute_script("return window.devicePixelRatio")
    if ratio * width >= 1280 or top + height > page.driver.execute_script(
            "return window.innerHeight") + 0.5:
        raise Failure("the canvas is not scaled down to fit: %gx%g CSS pixels at %g"
                      % (width, height, ratio))
    scaled_drag(page, tools, work_dir, picture)


def one_to_one(page, tools, work_dir, picture):
    """At a device pixel ratio of 2 the canvas is shown one pixel to one device pixel."""
    left, top, width, height = page.canvas_box()
    if (width, height) != (640, 512):
        raise Failure("the canvas is %gx%g CSS pixels, not 640x512" % (width, height))
    page.wait_for_frame("the initial frame in device pixels", tools[8].frame())
    scaled_drag(page, tools, work_dir, picture)


CASES = {
    "load": (load, {}),
    "pointer": (pointer, {}),
    "keys": (keys, {}),
    "lane-switch": (lane_switch, {}),
    "device-pixel-ratio-2": (one_to_one, {"scale": 2}),
    "small-window": (small_window, {"window": (760, 560)}),
    "small-window-ratio-2": (small_window, {"window": (900, 700), "scale": 2}),
    "screenshot": (load, {"window": (1320, 1260)}),
}


def main():
    site_dir, tool_8, tool_4, work_dir, case = sys.argv[1:6]
    picture = sys.argv[6] if len(sys.argv) > 6 else None
    run, page_options = CASES[case]
    work_dir = os.path.join(work_dir, case)
    os.makedirs(work_dir, exist_ok=True)
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    try:
        with OpenPage(site_dir, work_dir, **page_options) as page:
            run(page, tools, work_dir, picture)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    print("ok %s" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
