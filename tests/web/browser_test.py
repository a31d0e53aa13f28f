"""The page in Chromium, Firefox and WebKit, driven as a user drives it, checked against the
native scene tool of the running module's lane width. Positions come from the screen: the
canvas's first device pixel is found in a capture of the whole viewport, and a press aims
at the device pixel that shows a frame pixel there.

    browser_test.py SITE_DIR PAGE_FILES TOOL_8 TOOL_4 WORK_DIR ENGINE CASE [PICTURE]

PAGE_FILES is the build's list of the page's files, one a line (page_files.txt); CASE is
one of the names in CASES below, ENGINE one of chromium, firefox, webkit.
"""

import base64
import io
import json
import math
import os
import shutil
import sys
import time

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image  # noqa: E402

from browser import (FRAME_HEIGHT, FRAME_WIDTH, Failure, ListCases, RunCase,  # noqa: E402
                     SceneTool, Site)

# Where the points start, as the editor's initial frame shows them.
INITIAL_POINTS = [(10, 20), (40, 700), (500, 90), (600, 700), (999, 70), (999, 170),
                  (999, 470), (209, 230), (129, 888)]
MARKER_2 = (497, 90)
ON_CURVE = (115, 485)      # the first curve point of segment 0: id 0, grabs point 0
BACKGROUND = (1200, 1000)  # far from everything drawn
# Segment 0 with these points draws its step 40 one pixel apart in the two widths.
LANE_ROUNDING = [(0, 730, 175), (1, 1002, 341), (2, 728, 848), (3, 880, 720)]
MARKER_PRESS = [(7, 20), (37, 700), (497, 90), (597, 700)]  # inside squares 0 to 3
RED, GREEN, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (255, 255, 255), (0, 0, 0)
# The page's files as the build lists them, read from PAGE_FILES.
PAGE_FILES = []


def Square(point):
    """The square of a point as the frame draws it: left of the point's column, centred on
    its row, the point first brought into 5..1275 by 5..1019."""
    x = min(max(point[0], 5), FRAME_WIDTH - 5)
    y = min(max(point[1], 5), FRAME_HEIGHT - 5)
    return (x - 5, y - 2, x - 1, y + 2)


def Reachable(page, x, y, within=2):
    """The frame pixel nearest (x, y), within a few pixels, that this engine's pointer can
    reach as the screen shows the canvas; None if there is none."""
    candidates = sorted(((dx * dx + dy * dy, x + dx, y + dy)
                         for dx in range(-within, within + 1)
                         for dy in range(-within, within + 1)))
    for _, cx, cy in candidates:
        if page.css_at_frame(cx, cy) is not None:
            return (cx, cy)
    return None


def Start(page, tool):
    """Waits for the initial frame on screen and finds the canvas's first device pixel."""
    initial = tool.frame()
    page.locate_canvas(initial, "the initial frame on screen")
    return initial


def DragPoint(page, press, to):
    """A mouse drag from about frame pixel press to about frame pixel to, each moved to a
    pixel the pointer reaches; returns where it landed."""
    start, end = Reachable(page, *press), Reachable(page, *to)
    page.drag_frame(start, [end])
    return end


def Grabbed(frame, pixel):
    """The point that a mouse press on pixel grabs, from what the frame shows there: a red
    square its point (the callers press only near squares they know), the white curve or
    the green polygon point 0, the black background none."""
    colour = frame.getpixel(pixel)
    if colour == BLACK:
        return None
    if colour in (WHITE, GREEN):
        return 0
    if colour == RED:
        for index, point in enumerate(INITIAL_POINTS):
            left, top, right, bottom = Square(point)
            if left <= pixel[0] <= right and top <= pixel[1] <= bottom:
                return index
    raise Failure("frame pixel %s shows %s, which the test does not expect" % (pixel, colour))


# --- the cases ------------------------------------------------------------------------------

def load(page, tools, work_dir, picture):
    """No console error, no request but to this site, the title and text, the exact
    initial frame on screen."""
    Start(page, tools[8])
    title = page.script("return document.title")
    if "F1" not in title or "Escape" not in title or "curve" not in title.lower():
        raise Failure("the title does not say what this is and the controls: " + title)
    text = page.script("return document.querySelector('header').textContent")
    for words in ["Drag a red square", "F1", "Escape", "8 lanes", "editor-8.wasm"]:
        if words not in text:
            raise Failure("the page text lacks %r: %s" % (words, text))
    errors = page.console_errors()
    if errors:
        raise Failure("console errors: %s" % errors)
    foreign = [name for name in page.resources() if not name.startswith(page.site.origin)]
    if foreign:
        raise Failure("requests outside this site: %s" % foreign)
    # The page's files, and what the worker that keeps its offline copy asks for once it
    # is active: every file of the site.
    page.script_promise("return navigator.serviceWorker.ready.then(r => r.active.state ==="
                        " 'activated' || new Promise(done => r.active.onstatechange = done))")
    asked = sorted(set(page.site.server.requests))
    # Every file of the page and the 8-lane module (main.js imports each of the others), and
    # every file of the build (build.json lists them), which the offline copy keeps.
    with open(os.path.join(page.site.folder, "build.json")) as listing:
        kept = json.load(listing)["files"]
    expected = sorted({"/" + name for name in PAGE_FILES + list(kept)} |
                      {"/editor-8.wasm", "/build.json", "/service_worker.js"})
    if asked != expected:
        raise Failure("the page asked for %s, not %s" % (asked, expected))
    if picture:
        with open(picture, "wb") as file:
            file.write(page.viewport_png())


def pointer(page, tools, work_dir, picture):
    """A marker follows a drag, a press on the curve grabs point 0, a press on the
    background grabs nothing, a drag past the edge stops at the edge, and a position far
    past the frame stays on its own side; each frame exactly the native one."""
    tool = tools[8]
    Start(page, tool)
    landed = DragPoint(page, ON_CURVE, (300, 600))
    moved = [(0,) + landed]
    page.wait_for_frame("point 0 dragged by the curve", tool.frame(moved))
    landed = DragPoint(page, MARKER_2, (812, 433))
    moved.append((2,) + landed)
    page.wait_for_frame("marker 2 dragged", tool.frame(moved))
    # A drag that leaves the canvas goes on following the pointer: the point ends on
    # the frame's edge, where the pointer left it.
    start = Reachable(page, landed[0] - 3, landed[1])
    row = Reachable(page, 1279, 300)[1]
    outside = page.css_at_frame(1279, row)
    page.mouse([("move",) + page.css_at_frame(*start), ("down", 0),
                ("move", outside[0] + 40, outside[1]), ("up", 0)])
    moved[-1] = (2, 1279, row)
    page.wait_for_frame("marker 2 dragged out past the right edge", tool.frame(moved))
    DragPoint(page, BACKGROUND, (640, 512))
    page.wait_frames(5)
    page.wait_for_frame("nothing moved by a press on the background", tool.frame(moved))
    # Positions far past any screen: the conversion to whole pixels must not wrap them
    # round to the other side. The drag is real; only the far moves are made up, with the
    # dragging pointer's own id.
    page.script("window.lastPointer = null; document.getElementById('frame')."
                "addEventListener('pointerdown', e => window.lastPointer = e.pointerId)")
    # An engine that keeps event positions as 32-bit integers (WebKit) cannot even make
    # such an event; there the far moves are left out.
    if page.script("return new PointerEvent('pointermove', {clientX: 3e9}).clientX") != 3e9:
        print("%s keeps event positions as 32-bit integers: no far moves" % page.engine)
        return
    for far, corner in [(1e12, (1279, 1023)), (-1e12, (0, 0)), (3e9, (1279, 1023))]:
        square = Square((moved[-1][1], moved[-1][2]))
        press = Reachable(page, square[0] + 2, (square[1] + square[3]) // 2)
        page.mouse([("move",) + page.css_at_frame(*press), ("down", 0)])
        page.script(
            "const canvas = document.getElementById('frame');"
            "canvas.dispatchEvent(new PointerEvent('pointermove', {bubbles: true,"
            " pointerId: window.lastPointer, pointerType: 'mouse', isPrimary: true,"
            " buttons: 1, clientX: arguments[0], clientY: arguments[0]}));", far)
        page.mouse([("up", 0)])
        moved[-1] = (2,) + corner
        page.wait_for_frame("marker 2 moved to %g, %g" % (far, far), tool.frame(moved))


def keys(page, tools, work_dir, picture):
    """F1 starts the animation, F1 again stops it where it is; Escape ends the editor, and
    F1 never reaches the browser, not even after the end."""
    tool = tools[8]
    initial = Start(page, tool)
    RecordKeys(page)
    started = time.monotonic()
    page.key("F1")
    page.wait_for("the animation to start",
                  lambda: page.screen_frame().tobytes() != initial.tobytes())
    # A bound on the steps taken so far: the page steps once a display frame.
    bound = lambda: int((time.monotonic() - started) * 250) + 300
    running = page.screen_frame()
    if tool.find_steps(running, True, bound(), work_dir) is None:
        raise Failure("while animating the canvas shows no frame of the native animation")
    page.key("F1")
    page.wait_frames(3)
    stopped = page.screen_frame()
    if tool.find_steps(stopped, False, bound(), work_dir) is None:
        raise Failure("after F1 again the canvas shows no stopped frame of the native "
                      "animation (capture in %s)" % work_dir)
    page.wait_frames(10)
    if page.screen_frame().tobytes() != stopped.tobytes():
        raise Failure("the animation went on after F1 again")
    page.key("Escape")
    page.wait_for("the page to say that the editor has ended", lambda: page.state() == "ended")
    if "Reload the page" not in page.status():
        raise Failure("the page does not say how to start again: " + page.status())
    DragPoint(page, MARKER_PRESS[1], (600, 600))
    page.key("F1")
    page.wait_frames(10)
    if page.screen_frame().tobytes() != stopped.tobytes():
        raise Failure("the canvas changed after Escape")
    CheckKeysKept(page, ["F1", "F1", "Escape", "F1"])
    if page.console_errors():
        raise Failure("console errors: %s" % page.console_errors())


def RecordKeys(page):
    # Registered after the page's own listener on the same target, so it runs after it.
    page.script("window.keysSeen = []; window.addEventListener('keydown', e => "
                "window.keysSeen.push([e.key, e.defaultPrevented]))")


def CheckKeysKept(page, expected):
    seen = page.script("return window.keysSeen")
    if [key for key, _ in seen] != expected:
        raise Failure("the keys that reached the page: %s, not %s" % (seen, expected))
    passed = [key for key, prevented in seen if key == "F1" and not prevented]
    if passed:
        raise Failure("F1 went on to the browser: %s" % seen)


def controls(page, tools, work_dir, picture):
    """The buttons on the page do what F1 and Escape do, by pointer and by keyboard, and
    say so to assistive technology."""
    tool = tools[8]
    initial = Start(page, tool)
    names = page.script(
        "return ['animation', 'end', 'lanes'].map(id => { const b = document.getElementById(id);"
        " return [b.tagName, b.disabled, b.textContent.replace(/\\s+/g, ' ').trim(),"
        " b.getAttribute('aria-keyshortcuts'), b.getAttribute('aria-pressed')]; })")
    expected = [("Animation", "F1", "false"), ("End the editor", "Escape", None),
                ("Switch to 4 lanes", None, None)]
    for (tag, disabled, text, shortcut, pressed), (words, key, state) in zip(names, expected):
        if tag != "BUTTON" or disabled or words not in text or shortcut != key or \
                pressed != state:
            raise Failure("the control %r is not an enabled button named %r for %s "
                          "(pressed %s): %s" % (text, words, key, state, names))
    accessible = page.accessible_name("animation")
    if accessible is not None and "Animation" not in accessible:
        raise Failure("the animation button's accessible name is %r" % accessible)
    RecordKeys(page)
    page.click_element("animation")
    page.wait_for("the animation to start by the button",
                  lambda: page.screen_frame().tobytes() != initial.tobytes())
    if page.script("return document.getElementById('animation').getAttribute('aria-pressed')") \
            != "true":
        raise Failure("the animation button does not say that it is on")
    # The keyboard: the focused button takes Enter, as any button does. Headless Firefox
    # never has the system's focus, and there a key from WebDriver reaches the button's
    # listeners but does not activate it: the button is clicked instead.
    page.script("document.getElementById('animation').focus()")
    if not page.focused_window:
        print("%s: no focused window, a key does not activate a focused button; clicked "
              "instead" % page.engine)
        page.click_element("animation")
        page.key("Enter")
    else:
        page.key("Enter")
    page.wait_frames(3)
    stopped = page.screen_frame()
    page.wait_frames(10)
    if page.screen_frame().tobytes() != stopped.tobytes():
        raise Failure("Enter on the focused animation button did not stop the animation")
    if tools[8].find_steps(stopped, False, 5000, work_dir) is None:
        raise Failure("the stopped frame is not one of the native animation")
    page.click_element("end")
    page.wait_for("the end button to end the editor", lambda: page.state() == "ended")
    disabled = page.script("return ['animation', 'end', 'lanes'].map("
                           "id => document.getElementById(id).disabled)")
    if disabled != [True, True, True]:
        raise Failure("after the end the buttons are still enabled: %s" % disabled)
    page.key("F1")
    page.wait_frames(5)
    CheckKeysKept(page, ["Enter", "F1"])
    if page.screen_frame().tobytes() != stopped.tobytes():
        raise Failure("the canvas changed after the end")


def lane_switch(page, tools, work_dir, picture):
    """The lane-rounding scene, dragged into place, shows the 8-lane pixels; a key on the
    focused switch changes nothing; choosing the switch loads the 4-lane module with the
    same points, which then show the 4-lane pixels; a reload keeps the choice."""
    page.wait_for_frame("the initial frame, 8 lanes", tools[8].frame(), read=page.canvas_rgb)
    Start(page, tools[8])
    moved = []
    for (index, x, y), press in zip(LANE_ROUNDING, MARKER_PRESS):
        if page.css_at_frame(x, y) is None:
            raise Failure("this test needs a ratio at which every pixel is reachable")
        DragPoint(page, press, (x, y))
        moved.append((index, x, y))
        page.wait_for_frame("point %d placed, 8 lanes" % index, tools[8].frame(moved))
    if tools[4].frame(moved).tobytes() == page.screen_frame().tobytes():
        raise Failure("the lane-rounding scene shows the 4-lane pixels")
    page.script("document.getElementById('lanes').focus()")
    for key in ["ArrowDown", "ArrowDown"]:
        page.key(key)
    page.wait_frames(10)
    switch = page.script("return document.getElementById('lanes').textContent")
    if "Switch to 4 lanes" not in switch or "lanes=4" in page.script("return location.href"):
        raise Failure("a key on the focused switch changed the module: " + switch)
    page.script(FIRST_COPY_OF_NEXT_MODULE)
    page.click_element("lanes")
    page.wait_for("the 4-lane module", lambda: "editor-4.wasm" in page.status())
    page.wait_for_frame("the same points under the 4-lane module", tools[4].frame(moved))
    page.wait_for("the first frame of the 4-lane module", lambda: page.script(
        "return window.firstOfNext !== null"))
    first = Image.open(io.BytesIO(base64.b64decode(page.script(
        "return window.firstOfNext").split(",", 1)[1]))).convert("RGB")
    if first.tobytes() != tools[4].frame(moved).tobytes():
        raise Failure("the first frame after the switch is not the steady 4-lane frame: %s"
                      % page.describe_difference("first-after-switch", tools[4].frame(moved),
                                                 first))
    if "lanes=4" not in page.script("return location.href"):
        raise Failure("the address does not keep the choice")
    page.open("?lanes=4")
    page.wait_for_frame("the initial frame after a reload, 4 lanes", tools[4].frame())
    page.click_element("lanes")
    page.wait_for("the 8-lane module", lambda: "editor-8.wasm" in page.status())
    page.wait_for_frame("the initial points under the 8-lane module", tools[8].frame())


# Keeps, as a PNG address in window.firstOfNext, the first frame that another module than
# the running one copies to the canvas: each module's copies come from its own memory.
FIRST_COPY_OF_NEXT_MODULE = """
// The first copy of each module's pixels, in order: a page at rest copies nothing, so the
// module that copies first after this may be the next one as well as the running one.
const put = CanvasRenderingContext2D.prototype.putImageData;
const seen = [];
window.firstOfNext = null;
CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
  if (!seen.includes(image.data.buffer)) {
    seen.push(image.data.buffer);
    const copy = document.createElement('canvas');
    [copy.width, copy.height] = [image.width, image.height];
    put.call(copy.getContext('2d'), image, 0, 0);
    window.firstOfNext = copy.toDataURL();
  }
  return put.call(this, image, ...rest);
};
"""


def EdgeProbes(page):
    """Pixels on each edge of point 2's square and just outside it, along its middle
    row or column, moved along the edge to where the pointer reaches; a probe whose row
    or column the pointer cannot reach is left out."""
    left, top, right, bottom = Square(INITIAL_POINTS[2])
    middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
    wanted = [(middle_x, top), (middle_x, top - 1), (middle_x, bottom), (middle_x, bottom + 1),
              (left, middle_y), (left - 1, middle_y), (right, middle_y), (right + 1, middle_y)]
    probes = []
    for x, y in wanted:
        along = [(x + d, y) for d in (0, -1, 1)] if x == middle_x else [(x, y + d) for d in
                                                                          (0, -1, 1)]
        found = [pixel for pixel in along if page.css_at_frame(*pixel) is not None]
        if found:
            probes.append(found[0])
    return probes


def device_pixels(page, tools, work_dir, picture, widths):
    """At each window width, wherever the layout puts the canvas, a mouse press on a device
    pixel picks the frame pixel that the screen shows there: on and just outside every
    edge of a marker; and the drag then puts the point on the pixel under the pointer."""
    tool = tools[8]
    initial = tool.frame()
    target = (812, 433)
    report = []
    for width in widths:
        height = int(FRAME_HEIGHT / page.ratio) + 450
        page.resize(width, height)
        # Room below the header for the whole frame, however many rows the header wraps
        # into at this width: the window grows by what the viewport lacks.
        lacking = page.script(
            "return document.querySelector('header').getBoundingClientRect().bottom + "
            "scrollY + %r - innerHeight" % (FRAME_HEIGHT / page.ratio + 40))
        if lacking > 0:
            page.resize(width, height + math.ceil(lacking))
        # The ratio as the browser has it, which at most zoom levels is not the one asked
        # for: 1.100000023841858 for 1.1 in Chromium.
        page.ratio = page.script("return window.devicePixelRatio")
        layout = "%d px wide at ratio %r" % (width, page.ratio)
        page.wait_for("the canvas one to one, " + layout, lambda: OneToOne(page))
        origin = page.locate_canvas(initial, "the initial frame on screen, " + layout)
        top = page.canvas_box()[1]
        probes = EdgeProbes(page)
        # A pointer of whole CSS pixels reaches one device pixel in ratio, rounded up: at
        # ratios above 2 some edges of a square lie on none of them.
        if len(probes) < (4 if page.fractional_pointer or page.ratio <= 2 else 3):
            raise Failure("%s: the pointer reaches only %s" % (layout, probes))
        for probe in probes:
            grabbed = Grabbed(initial, probe)
            end = Reachable(page, *target)
            page.drag_frame(probe, [end])
            page.wait_frames(2)
            moved = [] if grabbed is None else [(grabbed,) + end]
            page.wait_for_frame("%s, a press at %s grabs %s" % (layout, probe, grabbed),
                                tool.frame(moved))
            if grabbed is not None:
                Restore(page, tool, grabbed, end)
        report.append("%s: box top %.3f, first device pixel %s, %d presses"
                      % (layout, top, origin, len(probes)))
    print("\n".join(report))


def Restore(page, tool, index, at):
    home = INITIAL_POINTS[index]
    if page.css_at_frame(*home) is None:
        page.open()
        page.locate_canvas(tool.frame(), "the initial frame after a reload")
        return
    left, top, right, bottom = Square(at)
    page.drag_frame(Reachable(page, left + 2, top + 2, within=1), [home])
    page.wait_for_frame("point %d back home" % index, tool.frame())


def OneToOne(page):
    left, top, width, height = page.canvas_box()
    return abs(width * page.ratio - FRAME_WIDTH) < 0.5 and abs(height * page.ratio -
                                                               FRAME_HEIGHT) < 0.5


def scaled_drag(page, tools, work_dir, picture):
    """However the canvas is shown, a drag lands the point where the screen shows the
    pointer, and the canvas holds the native frame."""
    tool = tools[8]
    page.wait_for_frame("the initial frame", tool.frame(), read=page.canvas_rgb)
    left, top, width, height = page.canvas_box()
    if page.ratio * width > 1280.5 or page.ratio * height > 1024.5:
        raise Failure("the canvas is shown larger than its pixels: %gx%g CSS pixels at %g"
                      % (width, height, page.ratio))
    start = MarkerOnScreen(page, INITIAL_POINTS[2])
    target = (left + width * 0.63, top + height * 0.42)
    page.mouse([("move",) + start, ("down", 0), ("move",) + target, ("up", 0)])
    FindPoint(page, tool, 2, target, [])


def MarkerOnScreen(page, point):
    """The middle of a point's red square as the viewport capture shows it, in CSS pixels:
    where a person would put the pointer or the finger."""
    left, top, width, height = page.canvas_box()
    sx, sy = width / FRAME_WIDTH, height / FRAME_HEIGHT
    x0, y0, x1, y1 = Square(point)
    # The device pixels around where the square should show, searched for red.
    capture = page.viewport_rgb()
    ratio = page.ratio
    box = (int((left + (x0 - 8) * sx) * ratio), int((top + (y0 - 8) * sy) * ratio),
           int(math.ceil((left + (x1 + 9) * sx) * ratio)),
           int(math.ceil((top + (y1 + 9) * sy) * ratio)))
    reds = [(x, y) for x in range(box[0], box[2]) for y in range(box[1], box[3])
            if Reddish(capture.getpixel((x, y)))]
    if not reds:
        raise Failure("no red square of the point at %s on screen near %s" % (point, box))
    return (sum(x + 0.5 for x, _ in reds) / len(reds) / ratio,
            sum(y + 0.5 for _, y in reds) / len(reds) / ratio)


def Reddish(rgb):
    r, g, b = rgb
    return r > 120 and g < 80 and b < 80


def FindPoint(page, tool, index, css, moved, label=None):
    """Waits until the canvas shows point index moved to the frame pixel under CSS
    position css, give or take one pixel where the canvas is scaled; returns that pixel."""
    left, top, width, height = page.canvas_box()
    fx = int((css[0] - left) * FRAME_WIDTH / width)
    fy = int((css[1] - top) * FRAME_HEIGHT / height)
    candidates = [(fx + dx, fy + dy) for dy in (0, -1, 1, -2, 2) for dx in (0, -1, 1, -2, 2)]
    found = [None]

    def shown():
        frame = page.canvas_rgb().tobytes()
        for x, y in candidates:
            if tool.frame(moved + [(index, x, y)]).tobytes() == frame:
                found[0] = (x, y)
                return True
        return False
    page.wait_for(label or "point %d near frame pixel %s" % (index, (fx, fy)), shown)
    return found[0]


def small_window(page, tools, work_dir, picture):
    """In a window smaller than the frame the canvas is scaled down to fit, and a drag
    still lands where the pointer is."""
    def scaled_to_fit():
        left, top, width, height = page.canvas_box()
        return page.ratio * width < 1280 and top + height <= page.viewport_size()[1] + 0.5
    # The window takes its size when the window system gets to it, maybe after the load.
    try:
        page.wait_for("the canvas scaled down to fit", scaled_to_fit)
    except Failure:
        raise Failure("the canvas is not scaled down to fit: %s CSS pixels at %g in %s"
                      % (page.canvas_box(), page.ratio, page.viewport_size()))
    scaled_drag(page, tools, work_dir, picture)


def one_to_one(page, tools, work_dir, picture):
    """At a device pixel ratio of 2 the canvas is shown one pixel to one device pixel."""
    left, top, width, height = page.canvas_box()
    if (width, height) != (640, 512):
        raise Failure("the canvas is %gx%g CSS pixels, not 640x512" % (width, height))
    Start(page, tools[8])
    landed = DragPoint(page, MARKER_2, (813, 431))
    page.wait_for_frame("marker 2 under the pointer", tools[8].frame([(2,) + landed]))


# --- fitting the screen ----------------------------------------------------------------------

PHONES_AND_TABLETS = [
    # width, height, ratio: phones upright and on their side, the narrowest phone, tablets
    (390, 844, 3), (844, 390, 3), (667, 375, 2), (360, 640, 3), (820, 1180, 2),
    (1180, 820, 2)]


def CheckFits(page, label, screen_width=None):
    """The canvas lies wholly in the viewport, shown no larger than one canvas pixel to one
    device pixel, and nothing on the page is wider than the viewport, or than the screen's
    width where a phone's browser would widen its viewport to what is too wide."""
    width, height = page.viewport_size()
    width = min(width, screen_width or width)
    left, top, canvas_width, canvas_height = page.canvas_box()
    if left + canvas_width > width + 0.5 or top + canvas_height > height + 0.5:
        raise Failure("%s: the canvas (%g, %g, %gx%g) does not fit in %dx%d"
                      % (label, left, top, canvas_width, canvas_height, width, height))
    if canvas_width * page.ratio > FRAME_WIDTH + 0.5:
        raise Failure("%s: the canvas is shown larger than its pixels" % label)
    wide = page.script(
        "const width = document.documentElement.clientWidth; return [document."
        "documentElement.scrollWidth].concat(Array.from(document.querySelectorAll('body *'))"
        ".filter(e => e.getBoundingClientRect().right > width + 0.5).map(e => e.tagName + "
        "'#' + e.id + ' ' + e.getBoundingClientRect().right))")
    if wide[0] > width or wide[1:]:
        raise Failure("%s: the page is %d px wide in a %d px viewport: %s"
                      % (label, wide[0], width, wide[1:]))
    return canvas_width, canvas_height


def fit(page, tools, work_dir, picture, devices):
    """Opened on each screen, the page fits the canvas at once; turned, it fits again; the
    frame stays exact, and a drag on it lands under the pointer."""
    tool = tools[8]
    for width, height, ratio in devices:
        label = "%dx%d at %g" % (width, height, ratio)
        page.set_device(width, height, ratio)
        page.open()
        page.wait_for_frame("the initial frame, " + label, tool.frame(), read=page.canvas_rgb)
        CheckFits(page, label + " at load", width)
        # Turned: the canvas fits the new shape (a rotation, or a window made so).
        page.set_device(height, width, ratio)
        turned = "%s turned to %dx%d" % (label, height, width)
        page.wait_for(turned + " to fit", lambda: Fits(page, turned, height))
        CheckFits(page, turned, height)
    scaled_drag(page, tools, work_dir, picture)


def Fits(page, label, screen_width):
    try:
        CheckFits(page, label, screen_width)
        return True
    except Failure:
        return False


# --- touch and several pointers (Chromium's emulation) --------------------------------------

def touch(page, tools, work_dir, picture):
    """On a phone, a finger anywhere within its reach of point 3's square grabs point 3,
    never point 0 through the polygon nearby; a finger on the curve away from every square
    grabs point 0, on the background nothing. The radius is checked on a tablet too."""
    tool = tools[8]
    for width, height, ratio, step in [(390, 844, 3, 3), (1024, 1366, 2, 6)]:
        label = "%dx%d at %g" % (width, height, ratio)
        page.set_device(width, height, ratio)
        page.open()
        page.wait_for_frame("the initial frame, " + label, tool.frame(), read=page.canvas_rgb)
        left, top, canvas_width, canvas_height = page.canvas_box()
        targets = [(left + canvas_width * 0.55, top + canvas_height * 0.4),
                   (left + canvas_width * 0.75, top + canvas_height * 0.4)]
        home = MarkerOnScreen(page, INITIAL_POINTS[3])
        # A 13 x 13 CSS pixel grid around the square's middle as the screen shows it.
        touches = 0
        at = home
        for dy in range(-6, 7, step):
            for dx in range(-6, 7, step):
                target = targets[touches % 2]
                page.touches([[(1, at[0] + dx, at[1] + dy)], [(1,) + target]])
                landed = FindPoint(page, tool, 3, target, [],
                                   "%s: a touch %+d, %+d CSS px from point 3 grabs it"
                                   % (label, dx, dy))
                at = MarkerOnScreen(page, landed)
                touches += 1
        print("%s: %d touches around point 3, each grabbed it" % (label, touches))
    # Reach ends: on the curve far from every square, point 0; on the background, none.
    # On the tablet, where the canvas is shown one to one, a touch lands on a known pixel.
    page.set_device(1024, 1366, 2)
    page.open()
    initial = Start(page, tool)
    # Pixels of the curve near ON_CURVE, which runs level there: a touch reaches every
    # other row only, so the search goes on to where the curve turns.
    near = sorted(((dx * dx + dy * dy, (ON_CURVE[0] + dx, ON_CURVE[1] + dy))
                   for dx in range(-30, 31) for dy in range(-30, 31)))
    on_curve = [TouchAt(page, pixel) for _, pixel in near]
    on_curve = [(css, landed) for css, landed in on_curve if initial.getpixel(landed) == WHITE]
    if not on_curve:
        raise Failure("no touch reaches the curve near %s" % (ON_CURVE,))
    target, landed = TouchAt(page, (700, 400))
    page.touches([[(1,) + on_curve[0][0]], [(1,) + target]])
    page.wait_for_frame("a touch on the curve at %s, away from the squares, grabs point 0"
                        % (on_curve[0][1],), tool.frame([(0,) + landed]))
    page.open()
    Start(page, tool)
    page.touches([[(1,) + TouchAt(page, BACKGROUND)[0]], [(1,) + target]])
    page.wait_frames(5)
    page.wait_for_frame("a touch on the background grabs nothing", tool.frame())


def one_pointer(page, tools, work_dir, picture):
    """The pointer that began a drag owns it: a second finger neither takes the point nor
    ends the drag when it lifts. The drag ends when the left button is no longer down on a
    move (a chord, a lost release), on a window blur and on a lost capture; a pen presses
    exactly, as a mouse does. Fingers where the engine has touch input here, the lost
    release and the pen where its mouse can be told so (Chromium)."""
    tool = tools[8]
    if page.settable_ratio:
        page.set_device(820, 1180, 2)
        page.open()
    Start(page, tool)
    reach = lambda pixel: Reachable(page, *pixel)
    at = lambda pixel: page.css_at_frame(*pixel)
    # A press inside the square of a point at pixel, and pixels the pointer reaches.
    on_square = lambda point: Reachable(page, point[0] - 3, point[1], within=1)
    moved = []
    if page.touch_input:
        # Two fingers: the second lands on point 2's square and moves, then lifts; the
        # first goes on dragging point 3.
        finger = lambda pixel: TouchAt(page, pixel)[0]
        last, landed = TouchAt(page, (740, 540))
        page.touches([[(1,) + finger(MARKER_PRESS[3])], [(1,) + finger((700, 500))],
                      [(1,) + finger((700, 500)), (2,) + finger(MARKER_2)],
                      [(1,) + finger((700, 500)), (2,) + finger((300, 300))],
                      [(1,) + finger((720, 520))], [(1,) + last]])
        moved = [(3,) + landed]
        page.wait_for_frame("point 3 dragged by the first finger alone", tool.frame(moved))
    # A chord: left down on point 2, right down, left up; then moves follow no more.
    point = reach((410, 310))
    page.mouse([("move",) + at(on_square(INITIAL_POINTS[2])), ("down", 0),
                ("move",) + at(reach((400, 300))), ("down", 2), ("move",) + at(point),
                ("up", 0), ("move",) + at(reach((450, 350))), ("up", 2),
                ("move",) + at(reach((460, 360)))])
    moved.append((2,) + point)
    page.wait_for_frame("point 2 left where the left button came up", tool.frame(moved))
    # The other way round: right down first, then left, which comes as a move: it grabs,
    # and the left button's release ends the drag.
    press, point = on_square(point), reach((415, 315))
    page.mouse([("move",) + at(press), ("down", 2), ("down", 0), ("move",) + at(point),
                ("up", 0), ("move",) + at(reach((470, 370))), ("up", 2)])
    moved[-1] = (2,) + point
    page.wait_for_frame("point 2 dragged by a left press inside a chord", tool.frame(moved))
    if page.lost_release:
        # A release the page never saw: the next move has no button down.
        press, point = on_square(point), reach((420, 320))
        page.mouse([("move",) + at(press), ("down", 0), ("move",) + at(point)])
        page.forget_buttons()
        page.mouse([("move",) + at(reach((480, 380))), ("move",) + at(reach((490, 390)))])
        moved[-1] = (2,) + point
        page.wait_for_frame("point 2 left where the lost release was", tool.frame(moved))
    # A window blur ends the drag, though the button is still down.
    press, point = on_square(point), reach((430, 330))
    page.mouse([("move",) + at(press), ("down", 0), ("move",) + at(point)])
    page.script("window.dispatchEvent(new Event('blur'))")
    page.mouse([("move",) + at(reach((500, 400))), ("up", 0), ("move",) + at(reach((510, 410)))])
    moved[-1] = (2,) + point
    page.wait_for_frame("point 2 left where the window lost the focus", tool.frame(moved))
    # A lost capture ends it too.
    # The id of the pointer with the left button down (a press may come as a move, where
    # the engine still counts another button as down).
    page.script("window.lastPointer = null; for (const type of ['pointerdown', 'pointermove'])"
                " window.addEventListener(type, e => { if (e.buttons & 1) "
                "window.lastPointer = e.pointerId; })")
    press, point = on_square(point), reach((440, 340))
    page.mouse([("move",) + at(press), ("down", 0), ("move",) + at(point)])
    # The browser's own loss of the capture (another element or the system taking it)
    # comes as this event; here it is made up, with the dragging pointer's id.
    page.script("document.getElementById('frame').dispatchEvent(new PointerEvent("
                "'lostpointercapture', {bubbles: true, pointerId: window.lastPointer}))")
    page.mouse([("move",) + at(reach((520, 420))), ("up", 0)])
    moved[-1] = (2,) + point
    page.wait_for_frame("point 2 left where the capture was lost", tool.frame(moved))
    if not page.pen_input:
        return
    # A pen is exact: one pixel right of point 1's square is the background, and grabs
    # nothing (a finger there would grab point 1).
    left, top, right, bottom = Square(INITIAL_POINTS[1])
    beside = (right + 2, bottom)
    if tool.frame(moved).getpixel(beside) != BLACK:
        raise Failure("the test expects the background at %s" % (beside,))
    page.mouse([("move",) + at(beside), ("down", 0), ("move",) + at((900, 900)), ("up", 0)],
               pointer_type="pen")
    page.wait_frames(5)
    page.wait_for_frame("a pen beside a square grabs nothing", tool.frame(moved))
    last, landed = TouchAt(page, (900, 900))
    page.touches([[(1,) + finger(beside)], [(1,) + last]])
    moved.append((1,) + landed)
    page.wait_for_frame("a finger at the same place grabs point 1", tool.frame(moved))


def TouchAt(page, pixel):
    """A touch position near frame pixel as the screen shows it, and the frame pixel it
    lands on: Chromium's emulated touches take whole CSS pixels."""
    css = tuple(int((origin + value) // page.ratio) for origin, value in zip(page.origin, pixel))
    landed = tuple(int(c * page.ratio) - origin for c, origin in zip(css, page.origin))
    return css, landed


def back_button(page, tools, work_dir, picture):
    """The mouse's back button does not leave the page while the editor runs."""
    tool = tools[8]
    page.navigate("about:blank")
    page.open()
    Start(page, tool)
    landed = DragPoint(page, MARKER_2, (700, 300))
    moved = [(2,) + landed]
    page.wait_for_frame("point 2 moved", tool.frame(moved))
    for button in (3, 4):
        page.mouse([("move",) + page.css_at_frame(640, 900), ("down", button), ("up", button)])
        page.wait_frames(10)
    if "index.html" not in page.script("return location.href") or page.state() != "running":
        raise Failure("the back button left the page: %s" % page.script("return location.href"))
    page.wait_for_frame("the edit still there after the back button", tool.frame(moved))


# Dispatches [type, clientX, clientY, buttons] steps as the mouse's pointer events, all in
# the task that calls it: faster than any display frame.
DISPATCH_STEPS = """function (steps) {
  const canvas = document.getElementById('frame');
  for (const [type, x, y, buttons] of steps) {
    canvas.dispatchEvent(new PointerEvent(type, {
      bubbles: true, pointerId: 1, isPrimary: true, pointerType: 'mouse', clientX: x,
      clientY: y, button: type === 'pointermove' ? -1 : 0, buttons }));
  }
}"""
# The same steps in a document about to start, as soon as the editor listens, which is
# before its first display frame: counted by wrapping requestAnimationFrame.
EARLY_STEPS = """
let frames = 0;
const request = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => request((time) => { ++frames; callback(time); });
new MutationObserver((records, observer) => {
  if (!document.body || document.body.dataset.state !== 'running') return;
  observer.disconnect();
  window.framesBeforeSteps = frames;
  (%s)(%s);
}).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
"""


def PointerSteps(page, steps):
    """(type, frame pixel, buttons) steps as client positions over those pixels."""
    result = []
    for kind, pixel, buttons in steps:
        x, y = page.css_at_frame(*pixel)
        result.append(["pointer" + kind, x, y, buttons])
    return result


def queued_events(page, tools, work_dir, picture):
    """Events faster than the display frames, and events before the first pass, wait for
    the passes, one after each copy: a press grabs what the frame copied before it shows.
    A press, a move, a release and a press where the point was, in one task: the second
    press comes after the copies that show the point moved, and grabs nothing. A press
    before the first pass reads the first frame, not the empty buffer (whose pick bytes
    name point 0)."""
    tool = tools[8]
    initial = Start(page, tool)
    on_7, away, further = Reachable(page, 206, 230), Reachable(page, 600, 600), Reachable(
        page, 800, 800)
    steps = PointerSteps(page, [("down", on_7, 1), ("move", away, 1), ("up", away, 0),
                                ("down", on_7, 1), ("move", further, 1), ("up", further, 0)])
    page.script("(" + DISPATCH_STEPS + ")(arguments[0])", steps)
    page.wait_frames(5)
    page.wait_for_frame("point 7 moved once by two presses in one task",
                        tool.frame([(7,) + away]))
    target = Reachable(page, 640, 512)
    for press, moved in [(Reachable(page, *BACKGROUND), []),
                         (Reachable(page, *MARKER_2), [(2,) + target])]:
        steps = PointerSteps(page, [("down", press, 1), ("move", target, 1),
                                    ("up", target, 0)])
        handle = page.preload(EARLY_STEPS % (DISPATCH_STEPS, json.dumps(steps)))
        try:
            page.open()
        finally:
            page.unpreload(handle)
        label = "a press at %s before the first pass grabs %s" % (
            press, moved[0][0] if moved else "nothing")
        page.wait_frames(5)
        if page.script("return window.framesBeforeSteps") != 0:
            raise Failure("%s: the steps came after %s display frames, not before the first"
                          % (label, page.script("return window.framesBeforeSteps")))
        page.locate_canvas(tool.frame(moved) if moved else initial, label)


# Counts the page's requests for display frames from before its scripts run; the test's
# own go to window.testFrame, uncounted.
COUNT_FRAME_REQUESTS = """
window.frameRequests = 0;
window.testFrame = window.requestAnimationFrame.bind(window);
window.requestAnimationFrame = (callback) => {
  ++window.frameRequests;
  return window.testFrame(callback);
};
"""
# Once the next event of a type has reached the page's own listeners, what read says in
# the display frame after it, which runs its callbacks after the page's pass.
AFTER_NEXT_EVENT = """
const [type, read] = arguments;
window.seenAfter = undefined;
window.addEventListener(type, (event) => {
  const id = event.pointerId;
  window.testFrame(() => { window.seenAfter = new Function('id', read)(id); });
}, { once: true });
"""
REST_SECONDS = 1.5


def Rested(page, label):
    """Waits for the page to rest, then checks that it asks for no display frame for a
    long while, as a page left alone does."""
    page.wait_for("the page to rest " + label,
                  lambda: page.script("return document.body.dataset.resting === 'true'"))
    before = page.script("return window.frameRequests")
    time.sleep(REST_SECONDS)
    after = page.script("return window.frameRequests")
    if after != before:
        raise Failure("at rest %s the page asked for %d display frames in %g s"
                      % (label, after - before, REST_SECONDS))


def ActsNextFrame(page, label, event_type, read, act):
    """act's event of event_type, after a long rest, has done what read checks by the end
    of the next display frame."""
    page.script(AFTER_NEXT_EVENT, event_type, read)
    act()
    seen = page.wait_for("the display frame after " + label,
                         lambda: page.script("return window.seenAfter !== undefined") and
                         [page.script("return window.seenAfter")])
    if seen[0] is not True:
        raise Failure("%s after a long rest had not acted in the next display frame" % label)


def rest(page, tools, work_dir, picture):
    """Once nothing can change the frame shown, the page asks for no display frames; after
    a long rest F1, a press and Escape each act in the very next display frame. (WebKit's
    driver runs no script before the page's own, which the count of requests needs.)"""
    tool = tools[8]
    handle = page.preload(COUNT_FRAME_REQUESTS)
    try:
        page.open()
    finally:
        page.unpreload(handle)
    Start(page, tool)
    Rested(page, "after the start")
    # More messages in one task than one display frame takes, the first ones changing
    # nothing: the page must not rest while the rest of them wait.
    background, marker, target = (Reachable(page, *BACKGROUND), Reachable(page, *MARKER_2),
                                  Reachable(page, 640, 512))
    page.script("(" + DISPATCH_STEPS + ")(arguments[0])", PointerSteps(page, [
        ("down", background, 1), ("up", background, 0), ("down", background, 1),
        ("up", background, 0), ("down", marker, 1), ("move", target, 1), ("up", target, 0)]))
    page.wait_for_frame("point 2 dragged by the last of seven messages in one task",
                        tool.frame([(2,) + target]))
    Rested(page, "after the drag")
    ActsNextFrame(page, "F1", "keydown",
                  "return document.getElementById('status').textContent.includes("
                  "'The animation is on')", lambda: page.key("F1"))
    if page.script("return document.body.dataset.resting === 'true'"):
        raise Failure("the page rests while the animation runs")
    page.key("F1")
    Rested(page, "after the animation stopped")
    # A press that grabs nothing gives back the capture that the page took as it came.
    press = page.css_at_frame(*Reachable(page, *BACKGROUND))
    ActsNextFrame(page, "a press on the background", "pointerdown",
                  "return !document.getElementById('frame').hasPointerCapture(id)",
                  lambda: page.mouse([("move",) + press, ("down", 0)]))
    page.mouse([("up", 0)])
    Rested(page, "after the press")
    ActsNextFrame(page, "Escape", "keydown", "return document.body.dataset.state === 'ended'",
                  lambda: page.key("Escape"))


def ratio_change(page, tools, work_dir, picture):
    """A new ratio without a new window size (a window moved to a screen of another
    density) refits the canvas: one to one again, and a press lands on the pixel shown."""
    tool = tools[8]
    moved = []
    for ratio in (1, 2, 1):
        page.set_desktop(1500, 1300, ratio)
        label = "at ratio %g, the window's size kept" % ratio
        page.wait_for("the canvas one to one " + label, lambda: OneToOne(page))
        page.locate_canvas(tool.frame(moved), "the frame on screen " + label)
        press = (moved[0][1] - 3, moved[0][2]) if moved else MARKER_2
        landed = DragPoint(page, press, (812, 433) if ratio == 2 else (700, 300))
        moved = [(2,) + landed]
        page.wait_for_frame("point 2 dragged " + label, tool.frame(moved))
    if not page.ratio_reaches_media_queries:
        return
    # Once the editor has ended, no pass looks at the ratio: the media query alone refits.
    page.key("Escape")
    page.wait_for("the editor to end", lambda: page.state() == "ended")
    page.set_device(1500, 1300, 2)
    page.wait_for("the canvas one to one at ratio 2 after the end", lambda: OneToOne(page))


def failures(page, tools, work_dir, picture):
    """A module that cannot be fetched, or is no module: the status names the file and what
    went wrong, blames no lack of SIMD in a browser that has it, and no canvas is left."""
    for name, content, words in [
            ("missing", None, ["editor-8.wasm", "404"]),
            ("broken", b"\0asm\1\0\0\0\xff", ["editor-8.wasm", "no valid WebAssembly"])]:
        folder = os.path.join(work_dir, name)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(page.site.folder, folder)
        os.remove(os.path.join(folder, "editor-8.wasm"))
        if content is not None:
            with open(os.path.join(folder, "editor-8.wasm"), "wb") as file:
                file.write(content)
        site = Site(folder)
        try:
            page.navigate(site.origin + "/index.html")
            page.wait_for("the page to give up (%s module)" % name,
                          lambda: page.state() == "failed")
            status = page.status()
            if any(word not in status for word in words) or "SIMD" in status:
                raise Failure("with the module %s the page says: %s" % (name, status))
            if page.script("return document.querySelector('canvas') !== null"):
                raise Failure("with the module %s a canvas is left on the page" % name)
        finally:
            site.close()


GRABS_POINT_0 = {RED: True, GREEN: True, WHITE: True, BLACK: False}


def NearestColour(rgb):
    """The drawn colour that a screen pixel shows most of, or None where two are about as
    near (the middle of a blend between them)."""
    distances = sorted((sum((a - b) ** 2 for a, b in zip(rgb, colour)) ** 0.5, colour)
                       for colour in GRABS_POINT_0)
    if distances[1][0] - distances[0][0] < 40:
        return None
    return distances[0][1]


def pinch_zoom(page, tools, work_dir, picture):
    """Zoomed in by pinching (the visual viewport's scale 3 on a phone of ratio 3), a pen
    presses through the zoomed screen's pixels, finer than the layout's device pixels: on
    each side of point 0's square, screen pixels that show mostly its red (or the green
    polygon or white curve beside it, which grab point 0 too) grab the point, those that
    show mostly black grab nothing. The zoomed canvas is smoothed: a screen pixel at an
    edge blends two frame pixels and shows more of the nearer; one halfway between is left
    out."""
    tool = tools[8]
    initial = tool.frame()
    zoom = 3

    def zoomed():
        page.open()
        # The zoom shows the layout's top-left corner, where a phone shows the header's
        # text: without it, the canvas moves up into that corner.
        page.script("document.querySelector('header').hidden = true")
        page.wait_for("the canvas at the top", lambda: page.canvas_box()[1] < 40)
        page.cdp("Emulation.setPageScaleFactor", {"pageScaleFactor": zoom})
        page.wait_for("the pinch zoom", lambda: page.script("return visualViewport.scale")
                      == zoom)
        page.wait_frames(3)
        page.wait_for("the canvas on screen", lambda: page.canvas_rgb().tobytes() ==
                      initial.tobytes())
        return page.viewport_rgb()

    page.emulate(390, 844, 3)
    capture = zoomed()
    reds = [(x, y) for y in range(capture.height) for x in range(min(capture.width, 200))
            if capture.getpixel((x, y)) == RED]
    if not reds:
        raise Failure("no red of point 0's square on the zoomed screen")
    left, right = min(x for x, _ in reds), max(x for x, _ in reds)
    top, bottom = min(y for _, y in reds), max(y for _, y in reds)
    middle = ((left + right) // 2, (top + bottom) // 2)
    probes = []
    for edge, step in [((left, middle[1]), (-1, 0)), ((right, middle[1]), (1, 0)),
                       ((middle[0], top), (0, -1)), ((middle[0], bottom), (0, 1))]:
        for distance in range(-2, 5):
            pixel = (edge[0] + step[0] * distance, edge[1] + step[1] * distance)
            if NearestColour(capture.getpixel(pixel)) is not None:
                probes.append(pixel)
    screen = page.ratio * zoom
    results = []
    for probe in probes:
        expected = GRABS_POINT_0[NearestColour(capture.getpixel(probe))]
        if probe != probes[0]:
            zoomed()
        # The pen at the screen pixel's middle, in the layout's CSS pixels, which is what
        # the protocol's mouse takes (the visual viewport stays at the layout's corner).
        at = tuple((value + 0.5) / screen for value in probe)
        page.mouse([("move",) + at, ("down", 0), ("move", at[0] + 30, at[1] + 10),
                    ("up", 0)], pointer_type="pen")
        page.wait_frames(3)
        grabbed = page.canvas_rgb().tobytes() != initial.tobytes()
        results.append("%s %s: %s" % (probe, capture.getpixel(probe),
                                      "grabbed" if grabbed else "nothing"))
        if grabbed != expected:
            raise Failure("zoomed %d x, the pen at screen pixel %s, which shows %s, grabbed %s"
                          % (zoom, probe, capture.getpixel(probe),
                             "point 0" if grabbed else "nothing"))
    print("square 0 at screen pixels %s..%s, %.0f per frame pixel; %s"
          % ((left, top), (right, bottom), screen * 390 / 1280, "; ".join(results)))


# --- the table -------------------------------------------------------------------------------

def UndoButtons(page):
    return page.script("return ['undo', 'redo'].map(id => !document.getElementById(id).disabled)")


def WaitUndoButtons(page, label, enabled):
    states = " and ".join("%s %s" % (name, "enabled" if on else "disabled")
                          for name, on in zip(("Undo", "Redo"), enabled))
    page.wait_for("%s: %s" % (label, states), lambda: UndoButtons(page) == list(enabled))


# How a test undoes and redoes: the buttons, and the keys with the page's focus outside
# any text field (after a button's click it stays on that button).
UNDO_BY = {"Ctrl+Z": lambda page: page.chord(["CONTROL"], "z"),
           "Ctrl+Y": lambda page: page.chord(["CONTROL"], "y"),
           "Ctrl+Shift+Z": lambda page: page.chord(["CONTROL", "SHIFT"], "z"),
           "Undo": lambda page: page.click_element("undo"),
           "Redo": lambda page: page.click_element("redo")}


def TakeStep(page, tool, how, scene, said):
    """An undo or redo by button or key: the frame is then exactly the scene's, the
    address holds its points and the status says what the step was."""
    UNDO_BY[how](page)
    label = "%s, to %s" % (how, said)
    page.wait_for_frame(label, tool.frame(scene))
    page.wait_for("%s: the status to say %r" % (label, said), lambda: said in page.status())
    points = list(INITIAL_POINTS)
    for index, x, y in scene:
        points[index] = (x, y)
    held = page.script("return location.hash")
    if held != "#points=" + ";".join("%d,%d" % point for point in points):
        raise Failure("%s: the address holds %s" % (label, held))


def undo_redo(page, tools, work_dir, picture):
    """Three drags undone and redone by button and by each key, the frame exact after
    each; the buttons disabled where there is nothing to undo or redo; a new drag after an
    undo drops what could have been redone."""
    tool = tools[8]
    Start(page, tool)
    WaitUndoButtons(page, "at the start", (False, False))
    scenes = [[]]
    for index, to in enumerate([(300, 300), (600, 400), (900, 800)]):
        end = DragPoint(page, MARKER_PRESS[index], to)
        scenes.append(scenes[-1] + [(index,) + end])
        page.wait_for_frame("point %d dragged" % index, tool.frame(scenes[-1]))
    WaitUndoButtons(page, "after three drags", (True, False))
    TakeStep(page, tool, "Ctrl+Z", scenes[2], "Undone: the drag of point 2.")
    TakeStep(page, tool, "Undo", scenes[1], "Undone: the drag of point 1.")
    TakeStep(page, tool, "Ctrl+Z", scenes[0], "Undone: the drag of point 0.")
    WaitUndoButtons(page, "all undone", (False, True))
    TakeStep(page, tool, "Ctrl+Y", scenes[1], "Redone: the drag of point 0.")
    TakeStep(page, tool, "Redo", scenes[2], "Redone: the drag of point 1.")
    TakeStep(page, tool, "Ctrl+Shift+Z", scenes[3], "Redone: the drag of point 2.")
    WaitUndoButtons(page, "all redone", (True, False))
    TakeStep(page, tool, "Undo", scenes[2], "Undone: the drag of point 2.")
    WaitUndoButtons(page, "one undone", (True, True))
    end = DragPoint(page, MARKER_PRESS[3], (700, 900))
    page.wait_for_frame("point 3 dragged after an undo", tool.frame(scenes[2] + [(3,) + end]))
    WaitUndoButtons(page, "a drag after an undo", (True, False))
    TakeStep(page, tool, "Ctrl+Z", scenes[2], "Undone: the drag of point 3.")
    # While the animation runs nothing is undone; once it stops, what it moved is a step.
    page.key("F1")
    page.wait_for("the animation to start",
                  lambda: page.screen_frame().tobytes() != tool.frame(scenes[2]).tobytes())
    WaitUndoButtons(page, "while animating", (False, False))
    page.chord(["CONTROL"], "z")
    page.key("F1")
    WaitUndoButtons(page, "the animation stopped", (True, False))
    if "Undone" in page.status():
        raise Failure("Ctrl+Z undid while animating: %s" % page.status())
    TakeStep(page, tool, "Undo", scenes[2], "Undone: the animation’s moves.")
    page.click_element("end")
    page.wait_for("the end", lambda: page.state() == "ended")
    WaitUndoButtons(page, "after the end", (False, False))
    page.chord(["CONTROL"], "z")
    page.wait_frames(5)
    if page.screen_frame().tobytes() != tool.frame(scenes[2]).tobytes():
        raise Failure("Ctrl+Z changed the frame after the end")
    if page.console_errors():
        raise Failure("console errors: %s" % page.console_errors())


def undo_lane_switch(page, tools, work_dir, picture):
    """The lane switch keeps the steps: undo in the other module takes back the drag made
    before it, and redo replays it, in the other module's pixels."""
    Start(page, tools[8])
    end = DragPoint(page, MARKER_PRESS[2], (730, 175))
    moved = [(2,) + end]
    page.wait_for_frame("point 2 dragged, 8 lanes", tools[8].frame(moved))
    page.click_element("lanes")
    page.wait_for("the 4-lane module", lambda: "editor-4.wasm" in page.status())
    page.wait_for_frame("the same points under the 4-lane module", tools[4].frame(moved))
    WaitUndoButtons(page, "after the switch", (True, False))
    TakeStep(page, tools[4], "Undo", [], "Undone: the drag of point 2.")
    TakeStep(page, tools[4], "Ctrl+Y", moved, "Redone: the drag of point 2.")
    page.click_element("lanes")
    page.wait_for("the 8-lane module", lambda: "editor-8.wasm" in page.status())
    TakeStep(page, tools[8], "Ctrl+Z", [], "Undone: the drag of point 2.")


def undo_mac_keys(page, tools, work_dir, picture):
    """On a Mac, Cmd takes Ctrl's place: Cmd+Z undoes and Cmd+Shift+Z redoes, while Ctrl+Z
    is another key there, and the buttons name the Cmd keys."""
    tool = tools[8]
    handle = page.preload("Object.defineProperty(Navigator.prototype, 'platform', "
                          "{get: () => 'MacIntel'}); if (window.NavigatorUAData) "
                          "Object.defineProperty(NavigatorUAData.prototype, 'platform', "
                          "{get: () => 'macOS'});")
    try:
        page.open()
    finally:
        page.unpreload(handle)
    Start(page, tool)
    shortcuts = page.script("return ['undo', 'redo'].map(id => document.getElementById(id)"
                            ".getAttribute('aria-keyshortcuts'))")
    if shortcuts != ["Meta+Z", "Meta+Y Meta+Shift+Z"]:
        raise Failure("on a Mac the buttons name %s" % shortcuts)
    end = DragPoint(page, MARKER_PRESS[2], (700, 500))
    moved = [(2,) + end]
    page.wait_for_frame("point 2 dragged", tool.frame(moved))
    page.chord(["CONTROL"], "z")
    page.wait_frames(10)
    if page.screen_frame().tobytes() != tool.frame(moved).tobytes():
        raise Failure("Ctrl+Z undid on a Mac")
    page.chord(["META"], "z")
    page.wait_for_frame("Cmd+Z", tool.frame())
    page.chord(["META", "SHIFT"], "z")
    page.wait_for_frame("Cmd+Shift+Z", tool.frame(moved))


ALL = ("chromium", "firefox", "webkit")
DESKTOP_WIDTHS = {1: [1300, 1750, 1950], 1.25: [1040, 1300, 1600],
                  1.5: [870, 1100, 1400], 2: [660, 900, 1200]}
# Ratios that are a whole device pixel only every few CSS pixels, or never exactly; the
# widths wrap the text above the canvas differently. Chromium's are scale factors as
# single floats (1.100000023841858 for 1.1); Firefox's are those of its zoom levels, 60
# CSS units over a whole number of units a device pixel (60 / 67 at 90 %).
CHROMIUM_RATIOS = {0.67: [1950, 2300], 0.8: [1650, 1900], 0.9: [1450, 1700],
                   1.1: [1250, 1450, 1650], 1.75: [740, 980], 2.5: [520, 760], 3: [440, 620]}
FIREFOX_ZOOMS = {67: [1950, 2300], 80: [1650, 1900], 90: [1450, 1700],
                 110: [1250, 1450, 1650], 120: [1100, 1400], 133: [1000, 1300],
                 170: [760, 1000], 240: [540, 800], 300: [440, 620]}

CASES = {
    # name: (run, page options, engines, extra arguments)
    "load": (load, {}, ALL),
    "pointer": (pointer, {}, ALL),
    "keys": (keys, {}, ALL),
    "controls": (controls, {}, ALL),
    "lane-switch": (lane_switch, {}, ALL),
    "undo-redo": (undo_redo, {}, ALL),
    "undo-lane-switch": (undo_lane_switch, {}, ALL),
    # WebKitGTK's driver has no script to run before the page's own.
    "undo-mac-keys": (undo_mac_keys, {}, ("chromium", "firefox")),
    "device-pixel-ratio-2": (one_to_one, {"scale": 2}, ALL),
    # Tall enough that the canvas's red squares stay about 2 CSS pixels below a header of
    # three rows of buttons: WebDriver moves Firefox's pointer by whole CSS pixels only.
    "small-window": (small_window, {"window": (760, 620)}, ALL),
    "small-window-ratio-2": (small_window, {"window": (700, 560), "scale": 2}, ALL),
    "fit": (fit, {}, ("chromium", "firefox"), {"devices": PHONES_AND_TABLETS}),
    # MiniBrowser's window is at least 447 px wide, and its ratio is set at start.
    "fit-window": (fit, {}, ("webkit",), {"devices": [(1100, 500, 1), (600, 900, 1)]}),
    "touch": (touch, {}, ("chromium", "firefox")),
    "one-pointer": (one_pointer, {}, ALL),
    "back-button": (back_button, {}, ("chromium",)),
    "queued-events": (queued_events, {}, ("chromium", "firefox")),
    "ratio-change": (ratio_change, {}, ("chromium", "firefox")),
    "rest": (rest, {}, ("chromium", "firefox")),
    "failures": (failures, {}, ALL),
    "pinch-zoom": (pinch_zoom, {}, ("chromium",)),
    "screenshot": (load, {"window": (1320, 1320)}, ("chromium",)),
}
for ratio, widths in DESKTOP_WIDTHS.items():
    CASES["device-pixels-%g" % ratio] = (
        device_pixels, {"scale": ratio}, ALL if ratio in (1, 2) else ("chromium", "firefox"),
        {"widths": widths})
for ratio, widths in CHROMIUM_RATIOS.items():
    CASES["device-pixels-%g" % ratio] = (device_pixels, {"scale": ratio}, ("chromium",),
                                         {"widths": widths})
for zoom, widths in FIREFOX_ZOOMS.items():
    CASES["device-pixels-zoom-%d" % zoom] = (device_pixels, {"scale": 60 / round(6000 / zoom)},
                                             ("firefox",), {"widths": widths})


def main():
    if sys.argv[1:] == ["--list"]:
        # The tests that CMake declares: one per case and engine; the picture is taken by hand.
        ListCases({case: entry for case, entry in CASES.items() if case != "screenshot"})
        return 0
    site_dir, page_files, tool_8, tool_4, work_dir, engine, case = sys.argv[1:8]
    picture = sys.argv[8] if len(sys.argv) > 8 else None
    with open(page_files, encoding="utf-8") as lines:
        PAGE_FILES.extend(line.strip() for line in lines if line.strip())
    run, page_options, engines = CASES[case][:3]
    extra = CASES[case][3] if len(CASES[case]) > 3 else {}
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    return RunCase(site_dir, work_dir, engine, case, engines, page_options,
                   lambda page, case_dir: run(page, tools, case_dir, picture, **extra))


if __name__ == "__main__":
    sys.exit(main())
