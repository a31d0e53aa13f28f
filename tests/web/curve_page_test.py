"""The curve beyond the editor, in Chromium, Firefox and WebKit, as a user meets it: the
address that holds the curve, the saved files, the points panel, the reset, the link to
copy, and the page checked by axe-core in each of its states. Frames are checked against
the native scene tool; the saved SVG against the conversion of the points to Bézier
segments and against the frame's white pixels.

    curve_page_test.py SITE_DIR TOOL_8 TOOL_4 WORK_DIR AXE_JS ENGINE CASE

CASE is one of the names in CASES below, ENGINE one of chromium, firefox, webkit.
"""

import base64
import io
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image, ImageChops  # noqa: E402

from browser import FRAME_HEIGHT, FRAME_WIDTH, Failure, ListCases, RunCase, SceneTool  # noqa: E402
from browser_test import INITIAL_POINTS, CheckFits, Reachable, Square  # noqa: E402
from svg_pixels import CheckCurvePixels, CheckPolygonAndSquares, CurveAlone  # noqa: E402

# A curve unlike the initial one, every point inside the frame.
SOME_POINTS = [(100, 120), (300, 800), (640, 60), (700, 650), (1200, 90), (1100, 400),
               (1000, 980), (400, 500), (60, 900)]
WHITE = (255, 255, 255)
SVG = "{http://www.w3.org/2000/svg}"
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]


def Fragment(points):
    return "#points=" + ";".join("%d,%d" % point for point in points)


def Placements(points):
    return [(index, x, y) for index, (x, y) in enumerate(points)]


def AddressPoints(page):
    """The points the address holds, read as a person reads it."""
    found = re.fullmatch(r"#points=((?:-?\d+,-?\d+;){8}-?\d+,-?\d+)",
                         page.script("return location.hash"))
    if not found:
        raise Failure("the address does not hold the curve: %s"
                      % page.script("return location.href"))
    return [tuple(int(v) for v in pair.split(",")) for pair in found.group(1).split(";")]


def FieldPoints(page):
    values = page.script("return Array.from({length: 9}, (_, i) => ['x', 'y'].map("
                         "a => document.getElementById(`point-${i}-${a}`).value))")
    try:
        return [(int(x), int(y)) for x, y in values]
    except ValueError:
        raise Failure("the panel's fields do not all hold whole numbers: %s" % values)


def Reopen(page, suffix=""):
    """The address opened in a fresh document, as a pasted link opens."""
    page.navigate("about:blank")
    page.open(suffix)


def ShowsFrame(page, label, expected):
    page.wait_for_frame(label, expected, read=page.canvas_rgb)


def Status(page, label, words):
    page.wait_for("%s: the status to say %r" % (label, words), lambda: words in page.status())


def TypeInField(page, field, text, commit="Enter"):
    """A click on the field, its text selected, the text typed over it, then the key that
    commits it."""
    Click(page, field)
    page.script("const f = document.getElementById(arguments[0]); f.focus(); f.select();", field)
    if text:
        page.type(text)
    else:
        page.type("Backspace")
    page.type(commit)


def Click(page, element_id):
    """A mouse click on the element, scrolled into view first as a person would."""
    page.script("document.getElementById(arguments[0]).scrollIntoView({block: 'nearest'})",
                element_id)
    page.click_element(element_id)


def PanelOpen(page):
    return page.script("const b = document.getElementById('points-toggle'); return "
                       "!document.getElementById('points').hidden && "
                       "b.getAttribute('aria-expanded') === 'true'")


def OpenPanel(page):
    if not PanelOpen(page):
        Click(page, "points-toggle")
    page.wait_for("the points panel to open", lambda: PanelOpen(page))


# --- what the page offers as a download ------------------------------------------------------

def CatchDownloads(page):
    """The links the page clicks to offer a file are caught before the browser saves
    anything: their names and addresses are kept for the test to read."""
    page.script("window.offered = []; window.addEventListener('click', e => {"
                " const link = e.target; if (link instanceof HTMLAnchorElement && link.download)"
                " { e.preventDefault(); window.offered.push([link.download, link.href]); } },"
                " true)")


def Offered(page, button, name):
    """Clicks the button and returns the bytes of the file it offers under name."""
    before = len(page.script("return window.offered"))
    Click(page, button)
    page.wait_for("%s to offer %s" % (button, name),
                  lambda: len(page.script("return window.offered")) > before)
    offered_name, address = page.script("return window.offered[window.offered.length - 1]")
    if offered_name != name:
        raise Failure("%s offers %r, not %r" % (button, offered_name, name))
    data = page.script_promise(
        "return fetch(arguments[0]).then(r => r.arrayBuffer()).then(b => {"
        " let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c);"
        " return btoa(s); })", address)
    return base64.b64decode(data), address


# --- the SVG ----------------------------------------------------------------------------------

def CheckSvg(text, with_polygon):
    """The offered file read as a drawing program reads it: well-formed, in the SVG
    namespace, of the frame's size, one curve, and the polygon and the points as the state
    says. Returns the points its curve solves back to (SvgPoints); the conversion itself
    is checked in Node (svg_test.mjs)."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise Failure("the SVG is not well-formed XML: %s" % error)
    if root.tag != SVG + "svg":
        raise Failure("the root is %s, not an svg in the SVG namespace" % root.tag)
    attributes = (root.get("viewBox"), root.get("width"), root.get("height"))
    if attributes != ("0 0 7680 6144", "1280", "1024"):
        raise Failure("the svg's viewBox, width and height are %s" % (attributes,))
    curves = [path for path in root.iter(SVG + "path") if path.get("id") == "curve"]
    if len(curves) != 1:
        raise Failure("the SVG has %d paths of id curve" % len(curves))
    groups = {group.get("id") for group in root.iter(SVG + "g")}
    if with_polygon and not {"polygon", "points"} <= groups:
        raise Failure("the SVG of the stopped editor lacks the polygon or the points: %s"
                      % groups)
    if not with_polygon and groups & {"polygon", "points"}:
        raise Failure("the SVG made while animating has the polygon or the points")
    return SvgPoints(root)


def RenderedSvg(page, address):
    """The offered SVG drawn by this browser at its own size, 1280 x 1024."""
    url = page.script_promise(
        "return new Promise((done, fail) => { const image = new Image();"
        " image.onload = () => { const c = document.createElement('canvas');"
        " c.width = 1280; c.height = 1024; c.getContext('2d').drawImage(image, 0, 0);"
        " done(c.toDataURL()); };"
        " image.onerror = () => done('error'); image.src = arguments[0]; })", address)
    if url == "error":
        raise Failure("the browser does not open the saved SVG as an image")
    return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")


# --- the cases --------------------------------------------------------------------------------

def address(page, tools, work_dir, axe):
    """An opened address shows its curve exactly; a drag writes its end into the address
    (not its moves, and no history entry), and the address opened afresh shows the same;
    ?lanes=4 stays; Reset brings the initial curve into the address; a fragment typed
    into the address bar opens too; Copy link gives the address."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    ShowsFrame(page, "the curve of the address", tool.frame(Placements(SOME_POINTS)))
    Status(page, "an address opened", "The curve in the address is shown.")
    if FieldPoints(page) != SOME_POINTS:
        raise Failure("the panel shows %s, not the address's points" % FieldPoints(page))
    page.wait_frames(5)
    if page.script("return location.hash") != Fragment(SOME_POINTS):
        raise Failure("after the load the address is %s" % page.script("return location.href"))
    OpenPanel(page)
    history = page.script("return history.length")
    page.locate_canvas(tool.frame(Placements(SOME_POINTS)))
    # A drag of point 3: the address stays until the release.
    square = Square(SOME_POINTS[3])
    press = Reachable(page, square[0] + 2, (square[1] + square[3]) // 2)
    through, end = Reachable(page, 760, 600), Reachable(page, 820, 540)
    page.mouse([("move",) + page.css_at_frame(*press), ("down", 0),
                ("move",) + page.css_at_frame(*through), ("move",) + page.css_at_frame(*end)])
    moved = list(SOME_POINTS)
    moved[3] = end
    ShowsFrame(page, "point 3 on its way", tool.frame(Placements(moved)))
    if AddressPoints(page) != SOME_POINTS:
        raise Failure("the address changed during the drag: %s" % AddressPoints(page))
    page.mouse([("up", 0)])
    page.wait_for("the address to follow the drag", lambda: AddressPoints(page) == moved)
    page.wait_for("the open panel's fields to follow the drag",
                  lambda: FieldPoints(page) == moved)
    Status(page, "the drag", "Point 3 is at (%d, %d)." % end)
    if page.script("return history.length") != history:
        raise Failure("the drag added a history entry")
    link = page.script("return location.href")
    Reopen(page)
    page.navigate(link)
    page.wait_for("the link to start the editor", lambda: page.state() == "running")
    ShowsFrame(page, "the dragged curve opened from its link", tool.frame(Placements(moved)))
    # The 4-lane module keeps its choice in the address and takes the curve too.
    Reopen(page, "?lanes=4" + Fragment(moved))
    ShowsFrame(page, "the curve under the 4-lane module", tools[4].frame(Placements(moved)))
    Click(page, "reset")
    ShowsFrame(page, "the initial curve after Reset", tools[4].frame())
    Status(page, "Reset", "The initial curve is back.")
    if "?lanes=4#" not in page.script("return location.href") or \
            AddressPoints(page) != INITIAL_POINTS or FieldPoints(page) != INITIAL_POINTS:
        raise Failure("after Reset the address is %s and the fields %s"
                      % (page.script("return location.href"), FieldPoints(page)))
    # A fragment typed into the address bar of the open page: no reload, the curve follows.
    page.script("location.hash = arguments[0]", Fragment(SOME_POINTS))
    ShowsFrame(page, "a fragment typed into the open page", tools[4].frame(Placements(SOME_POINTS)))
    CopyLink(page)


def CopyLink(page):
    """Copy link puts the address on the clipboard, or, where the browser refuses, shows it
    selected in a field."""
    expected = page.script("return location.href")
    readable = page.grant_clipboard()
    Click(page, "copy-link")
    page.wait_for("Copy link to say where the link is",
                  lambda: "clipboard" in page.status())
    if "on the clipboard" in page.status():
        if readable and page.clipboard_text() != expected:
            raise Failure("the clipboard holds %r, not %r" % (page.clipboard_text(), expected))
    elif readable:
        raise Failure("allowed the clipboard, %s did not take the link: %s"
                      % (page.engine, page.status()))
    # A browser that refuses: the link is shown, whole, selected and focused.
    page.script("Object.defineProperty(navigator, 'clipboard', {value: {writeText: () =>"
                " Promise.reject(new Error('refused'))}, configurable: true})")
    Click(page, "copy-link")
    page.wait_for("the link in its field", lambda: page.script(
        "return !document.getElementById('link-box').hidden"))
    shown = page.script("const f = document.getElementById('link'); return [f.value,"
                        " f.selectionStart, f.selectionEnd, document.activeElement === f]")
    if shown != [expected, 0, len(expected), True]:
        raise Failure("the link field shows %s, not %r selected and focused" % (shown, expected))
    if "selected in the field" not in page.status():
        raise Failure("the status does not say where the link is: " + page.status())


# Each bad address, and what must show: the words in the status and the points shown.
CLAMPED = [(-5, 20)] + INITIAL_POINTS[1:4] + [(99999999999, 70)] + INITIAL_POINTS[5:8] + \
    [(129, 5000)]
CLAMPED_SHOWN = [(0, 20)] + INITIAL_POINTS[1:4] + [(1279, 70)] + INITIAL_POINTS[5:8] + \
    [(129, 1023)]
GOOD = Fragment(SOME_POINTS)[len("#points="):]
NOT_READ = "The address was not read"
# What only a browser shows of a bad address: the text as its address bar and
# location.hash hand it over (percent-encoded or not), shown as text, never as markup, and
# an editor that goes on. The whole table of addresses is read in Node (address_test.mjs).
BAD_ADDRESSES = [
    ("#points=1,2;3,4", "it holds 2 points, and the curve has 9", None),
    (Fragment(CLAMPED), "point 0 from (-5, 20) to (0, 20); point 4 from (99999999999, 70) "
     "to (1279, 70); point 8 from (129, 5000) to (129, 1023)", CLAMPED_SHOWN),
    ("#points=%E2%82", "broken percent-encoding", None),
    # Quoted as written, not as the number it makes: Infinity.
    ("#points=" + GOOD.replace("1200,90", "9" * 400 + ",90"),
     "point 4 from (" + "9" * 40 + "…, 90) to (1279, 90)",
     [(1279, 90) if point == (1200, 90) else point for point in SOME_POINTS]),
    ("#%00%01points=1,2", "it holds “\ufffd\ufffdpoints=1,2”", None),
    ("#points=" + GOOD.replace(",", "%2C").replace(";", "%3B"), "The curve in the address is "
     "shown.", SOME_POINTS),
    ("#points=" + "1" * 100000, "is 100007 characters long, and a curve takes at most 2000",
     None),
    ("#&points=" + GOOD, "it has an empty part (an & with nothing on one side)", None),
    ("#points=<img src=x onerror=window.hacked=1>", "its point 0 is “<img src=x "
     "onerror=window.hacked=1>”", None),
    ("#points=%3Cimg%20src%3Dx%20onerror%3Dwindow.hacked%3D1%3E", "its point 0 is “<img src=x "
     "onerror=window.hacked=1>”", None),
    ("#points=<script>window.hacked=1</script>", "its point 0 is “<script>window.hacked=1"
     "</script>”", None),
]


def bad_addresses(page, tools, work_dir, axe):
    """Each bad address gives its line in the status, the initial curve (or the clamped
    one), no script error and no markup, and an editor that still takes a drag."""
    tool = tools[8]
    report = []
    located = None  # the canvas's layout box when its first device pixel was last found
    for fragment, words, shown in BAD_ADDRESSES:
        label = "the address %s" % fragment[:60]
        Reopen(page, fragment)
        points = shown or INITIAL_POINTS
        expected = tool.frame(Placements(points))
        ShowsFrame(page, label, expected)
        status = page.status()
        if words not in status or (shown is None and NOT_READ not in status):
            raise Failure("%s: the status says %r, not %r" % (label, status, words))
        markup = page.script("return [window.hacked, document.querySelectorAll('img, header "
                             "script, #status *').length]")
        if markup != [None, 0]:
            raise Failure("%s: its text became markup or script: %s" % (label, markup))
        if FieldPoints(page) != points:
            raise Failure("%s: the panel shows %s" % (label, FieldPoints(page)))
        if "moved to its edge" in status and AddressPoints(page) != points:
            raise Failure("%s: the address holds %s, not the points shown"
                          % (label, AddressPoints(page)))
        # The editor goes on: point 2 dragged. The canvas is found on screen anew where a
        # longer status line has moved it.
        if page.canvas_box() != located:
            page.locate_canvas(expected, label + " on screen")
            located = page.canvas_box()
        square = Square(points[2])
        press = Reachable(page, square[0] + 2, (square[1] + square[3]) // 2)
        end = Reachable(page, 800, 300)
        page.drag_frame(press, [end])
        moved = list(points)
        moved[2] = end
        ShowsFrame(page, label + ", then point 2 dragged", tool.frame(Placements(moved)))
        if AddressPoints(page) != moved:
            raise Failure("%s: after a drag the address holds %s" % (label, AddressPoints(page)))
        report.append("%s\n    -> %s" % (fragment if len(fragment) < 120 else
                                          fragment[:60] + "… (%d characters)" % len(fragment),
                                          status))
    errors = page.console_errors()
    if errors:
        raise Failure("console errors: %s" % errors)
    print("\n".join(report))


def export(page, tools, work_dir, axe):
    """Save as SVG offers curve.svg: the exact conversion of the points the page holds,
    drawn by the browser where the frame has its curve; Save picture offers curve.png, the
    frame exactly. While the animation runs, the SVG has the curve alone."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    frame = tool.frame(Placements(SOME_POINTS))
    ShowsFrame(page, "the curve of the address", frame)
    CatchDownloads(page)
    data, svg_address = Offered(page, "save-svg", "curve.svg")
    held = AddressPoints(page)
    if held != FieldPoints(page):
        raise Failure("the address holds %s and the fields %s" % (held, FieldPoints(page)))
    if CheckSvg(data.decode("utf-8"), with_polygon=True) != held:
        raise Failure("the SVG's curve is not of the points %s" % held)
    rendered = RenderedSvg(page, svg_address)
    drawn = CheckCurvePixels(rendered, CurveAlone(tool, held), work_dir)
    red, green = CheckPolygonAndSquares(rendered, frame, held, work_dir)
    print("%s: the SVG's curve drawn in %d pixels, each within 1 px of the frame's curve; "
          "%d red and %d green pixels of the frame matched" % (page.engine, drawn, red, green))
    # An offered file's address lasts until the next of its kind, which revokes it.
    _, newer = Offered(page, "save-svg", "curve.svg")
    if page.script_promise("return fetch(arguments[0]).then(() => 'kept', () => 'revoked')",
                           svg_address) != "revoked" or newer == svg_address:
        raise Failure("the first curve.svg's address is still kept after the second")
    data, _ = Offered(page, "save-picture", "curve.png")
    picture = Image.open(io.BytesIO(data))
    if picture.format != "PNG" or picture.size != (FRAME_WIDTH, FRAME_HEIGHT):
        raise Failure("curve.png is %s %s" % (picture.format, picture.size))
    if picture.convert("RGB").tobytes() != frame.tobytes():
        raise Failure("curve.png: %s" % page.describe_difference("curve.png", frame,
                                                                    picture.convert("RGB")))
    Click(page, "animation")
    page.wait_for("the animation to start", lambda: page.canvas_rgb().tobytes() != frame.tobytes())
    data, _ = Offered(page, "save-svg", "curve.svg")
    # Its points are wherever the animation had them, maybe in a turn so tight that the
    # frame's 80 steps a segment cut its tip by pixels: the drawing is compared for the
    # known curve above only.
    CheckSvg(data.decode("utf-8"), with_polygon=False)


def SvgPoints(root):
    """The points of a curve saved while they move, solved back from each segment's first
    two control points: times 6 these are C1 = 4P1 + 2P2 and C2 = 2P1 + 4P2, so P1 is
    (2 C1 - C2) / 6."""
    numbers = [int(v) for v in re.findall(r"-?\d+", root.find(".//%spath" % SVG).get("d"))]
    points = [None] * 9
    for k in range(9):
        c1 = numbers[2 + 6 * k:4 + 6 * k]
        c2 = numbers[4 + 6 * k:6 + 6 * k]
        points[(k + 1) % 9] = tuple((2 * a - b) // 6 for a, b in zip(c1, c2))
    return points


def panel(page, tools, work_dir, axe):
    """The panel's fields move a point when a value is committed, as a drag there does; a
    value that is no number leaves the point and marks the field; one outside the frame or
    a fraction lands where a drag would put it. While the animation runs the fields are
    read-only and hold still; when it stops they show where it left the points, and the
    address holds the same."""
    tool = tools[8]
    Reopen(page)
    ShowsFrame(page, "the initial frame", tool.frame())
    OpenPanel(page)
    name = page.accessible_name("point-3-x")
    if name is not None and name != "Point 3 x":
        raise Failure("the field's accessible name is %r, not 'Point 3 x'" % name)
    limits = page.script("const f = document.getElementById('point-3-y');"
                         "return [f.type, f.min, f.max, f.step, document.getElementById("
                         "'point-3-x').max]")
    if limits != ["number", "0", "1023", "1", "1279"]:
        raise Failure("the field's type, min, max and step are %s" % limits)
    points = list(INITIAL_POINTS)
    # Enter, leaving the field, and an arrow key each commit. Headless Firefox never has
    # the system's focus: no blur and so no change comes when Tab leaves a field.
    leave = "Tab"
    if not page.focused_window:
        print("firefox: headless, a field left by Tab sends no change; Enter commits instead")
        leave = "Enter"
    for field, text, commit, index, point in [
            ("point-3-x", "700", "Enter", 3, (700, 700)),
            ("point-3-y", "500", leave, 3, (700, 500)),
            ("point-2-x", "", "ArrowUp", 2, (501, 90))]:
        if text:
            TypeInField(page, field, text, commit)
        else:
            Click(page, field)
            page.type(commit)
        points[index] = point
        ShowsFrame(page, "%s committed by %s" % (field, commit), tool.frame(Placements(points)))
        page.wait_for("the address to follow %s" % field, lambda: AddressPoints(page) == points)
        Status(page, field, "Point %d is at (%d, %d)." % ((index,) + point))
    report = []
    for text, landed, words in FIELD_VALUES:
        label = "Point 5 x set to %r" % (text if len(text) < 40 else text[:20] + "…")
        TypeInField(page, "point-5-x", text)
        state = page.script("const f = document.getElementById('point-5-x'); return [f.value,"
                            " f.getAttribute('aria-invalid'), document.getElementById("
                            "'points-message').textContent]")
        if landed is None:
            page.wait_frames(3)
            ShowsFrame(page, label + " leaves the point", tool.frame(Placements(points)))
            # An engine may keep characters out of a number field: then nothing was typed.
            refused = state[0] == str(points[5][0])
            if not refused and (state[1] != "true" or words not in state[2]):
                raise Failure("%s: the field is not marked and explained: %s" % (label, state))
            if not refused and words not in page.status():
                raise Failure("%s: the status says %r" % (label, page.status()))
            report.append("%r -> %s" % (text, "refused by the field" if refused else state[2]))
        else:
            points[5] = (landed, points[5][1])
            ShowsFrame(page, label, tool.frame(Placements(points)))
            try:
                page.wait_for(label + ": the status", lambda: page.status() == words)
            except Failure:
                raise Failure("%s: the status says %r, not %r" % (label, page.status(), words))
            if FieldPoints(page)[5] != points[5] or state[1] is not None:
                raise Failure("%s: the field shows %s" % (label, state))
            report.append("%r -> %s" % (text, page.status()))
    print("\n".join(report))
    # Enter commits at once, however the engine judges a change: a value outside the frame
    # typed twice over in one visit of the field, where the page put the edge between.
    Click(page, "point-6-x")
    for attempt in (1, 2):
        page.script("document.getElementById('point-6-x').select()")
        page.type("5000")
        page.type("Enter")
        page.wait_for("5000 in point 6 x, Enter, time %d: the field to show the edge" % attempt,
                      lambda: FieldValue(page, "point-6-x") == "1279")
    points[6] = (1279, points[6][1])
    ShowsFrame(page, "point 6 on the edge", tool.frame(Placements(points)))
    # Enter counts by itself, in an engine that sends no change for it: the typed value
    # and the key alone.
    page.script("const f = document.getElementById('point-6-x'); f.value = '1234';"
                "f.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));")
    points[6] = (1234, points[6][1])
    ShowsFrame(page, "point 6 by Enter alone", tool.frame(Placements(points)))
    # A step by PageDown counts at once, as an arrow key's does, in an engine that steps a
    # number field by it (none of the three here does so under WebDriver): the key, the
    # stepped value and its input event, as such an engine sends them.
    page.script("const f = document.getElementById('point-6-y');"
                "f.dispatchEvent(new KeyboardEvent('keydown', {key: 'PageDown', bubbles: true}));"
                "f.value = String(Number(f.value) - 10);"
                "f.dispatchEvent(new Event('input', {bubbles: true}));"
                "f.dispatchEvent(new KeyboardEvent('keyup', {key: 'PageDown', bubbles: true}));")
    points[6] = (points[6][0], points[6][1] - 10)
    ShowsFrame(page, "point 6 stepped by PageDown", tool.frame(Placements(points)))
    TypeInField(page, "point-5-x", str(points[5][0]))
    page.wait_for("the field taken again", lambda: page.script(
        "return document.getElementById('point-5-x').getAttribute('aria-invalid')") is None)
    Animate(page, tool, points)


# Values typed into a field: where the point lands (None: it stays), and what is said.
OUTSIDE = " lies outside the frame: x is on its edge, as a drag puts it."
# Values typed into a field: where the point lands (None: it stays), and what is said, the
# whole status where the point lands.
FIELD_VALUES = [
    ("5000", 1279, "Point 5 is at (1279, 170). 5000" + OUTSIDE),
    # The same again: the field shows the point's x, not what was typed.
    ("5000", 1279, "Point 5 is at (1279, 170). 5000" + OUTSIDE),
    ("-40", 0, "Point 5 is at (0, 170). -40" + OUTSIDE),
    ("300.7", 300, "Point 5 is at (300, 170). 300.7 is not a whole pixel: x is the pixel it "
     "lies in, as for a drag."),
    ("1e3", 1000, "Point 5 is at (1000, 170)."),
    # Quoted as typed, not as the number it makes: 1e+300, and ...992.
    ("9" * 300, 1279, "Point 5 is at (1279, 170). " + "9" * 40 + "…" + OUTSIDE),
    ("9007199254740993", 1279, "Point 5 is at (1279, 170). 9007199254740993" + OUTSIDE),
    ("abc", None, "Point 5 x is not a number"),
    ("", None, "Point 5 x is not a number"),
    ("-", None, "Point 5 x is not a number"),
    ("1e", None, "Point 5 x is not a number"),
    ("--5", None, "Point 5 x is not a number"),
]


def Animate(page, tool, points):
    """Read-only and still while animating; the stopped points in the fields and the
    address, each equal to what the canvas shows."""
    history = page.script("return history.length")
    before = page.script("return location.href")
    Click(page, "animation")
    frame = tool.frame(Placements(points))
    page.wait_for("the animation to start", lambda: page.canvas_rgb().tobytes() != frame.tobytes())
    fields = FieldPoints(page)
    readonly = page.script("return Array.from(document.querySelectorAll('#points input'))"
                           ".every(f => f.readOnly)")
    if not readonly:
        raise Failure("while animating the fields are not read-only")
    TypeInField(page, "point-1-x", "900")
    # Reset takes the points back, and the animation moves them on from there: the
    # address and the fields hold still until it stops.
    Click(page, "reset")
    Status(page, "Reset while animating", "the animation moves it on")
    page.wait_frames(20)
    if FieldPoints(page) != fields or page.script("return location.href") != before:
        raise Failure("while animating the fields or the address changed: %s, %s"
                      % (FieldPoints(page), page.script("return location.href")))
    Click(page, "animation")
    page.wait_for("the address to follow the stop", lambda: page.script(
        "return location.href") != before)
    held = FieldPoints(page)
    if AddressPoints(page) != held:
        raise Failure("the address holds %s, the fields %s" % (AddressPoints(page), held))
    # The first frame after the stop joins its seam on to the last animated one's end.
    ShowsFrame(page, "the stopped frame, of the points in the fields", tool.frame(Placements(held)))
    if page.script("return history.length") != history:
        raise Failure("the animation added history entries")


def phone(page, tools, work_dir, axe):
    """On a 360 px phone the panel opens by a tap, nothing is wider than the screen with it
    open, and it is in view."""
    page.set_device(360, 640, 3)
    Reopen(page)
    ShowsFrame(page, "the initial frame on the phone", tools[8].frame())
    if page.touch:
        left, top, width, height = page.script(
            "const r = document.getElementById('points-toggle').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]")
        page.touches([[(1, int(left + width / 2), int(top + height / 2))]])
        page.wait_for("a tap to open the panel", lambda: PanelOpen(page))
    else:
        OpenPanel(page)
    CheckFits(page, "the open panel on a 360 px phone", 360)
    # The panel lies below the canvas, scrolled into view when opened.
    in_view = ("return document.getElementById('points').getBoundingClientRect().bottom <="
               " innerHeight + 0.5")
    try:
        page.wait_for("the open panel in view", lambda: page.script(in_view))
    except Failure:
        raise Failure("the open panel ends at %g, below the %d px viewport" % (page.script(
            "return document.getElementById('points').getBoundingClientRect().bottom"),
            page.viewport_size()[1]))
    page.script("Object.defineProperty(navigator, 'clipboard', {value: {writeText: () =>"
                " Promise.reject(new Error('refused'))}, configurable: true})")
    Click(page, "copy-link")
    page.wait_for("the link field", lambda: page.script(
        "return !document.getElementById('link-box').hidden"))
    CheckFits(page, "the link field on a 360 px phone", 360)


# --- every edit kept true ---------------------------------------------------------------------

def TypeUncommitted(page, field, text):
    """Text typed over a field's value, and nothing that commits it."""
    Click(page, field)
    page.script("const f = document.getElementById(arguments[0]); f.focus(); f.select();", field)
    page.type(text)


def FieldValue(page, field):
    return page.script("return document.getElementById(arguments[0]).value", field)


def CheckNamesShown(page, tool, label, animating=False):
    """The address, the fields and the frame on screen name one curve; returns it. The
    frame is the native one of those points, up to the seam: an animated frame closes its
    seam on to the frame before it, of points a step back."""
    points = AddressPoints(page)
    if FieldPoints(page) != points:
        raise Failure("%s: the address holds %s, the fields %s"
                      % (label, points, FieldPoints(page)))
    shown = page.canvas_rgb()
    expected = CurveAlone(tool, points) if animating else tool.frame(Placements(points))
    differ = ImageChops.difference(shown, expected)
    count = sum(1 for pixel in differ.getdata() if pixel != (0, 0, 0))
    box = differ.getbbox()
    # The join between the two: one short line, a step of the animation long.
    if count > 40 or (box and (box[2] - box[0] > 24 or box[3] - box[1] > 24)):
        raise Failure("%s: the frame on screen is not of the points named, %s: %s"
                      % (label, points, page.describe_difference(label, expected, shown)))
    return points


def escape_in_field(page, tools, work_dir, axe):
    """Escape in a field takes its typing back and leaves the editor running; once the
    editor has ended, nothing typed is committed: the address, the fields and the frame
    name the same curve."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    ShowsFrame(page, "the curve of the address", tool.frame(Placements(SOME_POINTS)))
    OpenPanel(page)
    TypeUncommitted(page, "point-3-x", "900")
    page.type("Escape")
    page.wait_frames(5)
    if page.state() != "running" or FieldValue(page, "point-3-x") != "700":
        raise Failure("Escape in a field: the state is %s, the field shows %r"
                      % (page.state(), FieldValue(page, "point-3-x")))
    Status(page, "Escape in a field", "The typing in Point 3 x was cancelled")
    ShowsFrame(page, "the curve after Escape in a field", tool.frame(Placements(SOME_POINTS)))
    if AddressPoints(page) != SOME_POINTS:
        raise Failure("Escape in a field changed the address: %s" % AddressPoints(page))
    # Typed again, and the end button pressed with the focus left in the field: the
    # typing is taken back, and a change that comes after the end counts for nothing.
    TypeUncommitted(page, "point-3-x", "900")
    page.script("document.getElementById('end').click()")
    page.wait_for("the editor to end", lambda: page.state() == "ended")
    page.wait_frames(5)
    page.script("document.getElementById('point-3-x').dispatchEvent(new Event('change'))")
    page.wait_frames(5)
    points = CheckNamesShown(page, tool, "after the end")
    if points != SOME_POINTS or not page.script(
            "return document.getElementById('point-3-x').disabled"):
        raise Failure("after the end a field still takes values: %s" % points)
    print("%s: after the end the page names %s" % (page.engine, points))


def escape_animating(page, tools, work_dir, axe):
    """Escape while the animation runs: the address, the fields and a file saved afterwards
    name the points of the last frame shown, which the module had already stepped past."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    ShowsFrame(page, "the curve of the address", tool.frame(Placements(SOME_POINTS)))
    CatchDownloads(page)
    Click(page, "animation")
    page.wait_frames(20)
    page.script("document.activeElement.blur()")
    page.type("Escape")
    page.wait_for("the editor to end", lambda: page.state() == "ended")
    points = CheckNamesShown(page, tool, "Escape while animating", animating=True)
    if points == SOME_POINTS:
        raise Failure("after the animation the address names the curve before it")
    data, _ = Offered(page, "save-svg", "curve.svg")
    if CheckSvg(data.decode("utf-8"), with_polygon=False) != points:
        raise Failure("the SVG saved after the end is not of the points named, %s" % points)


def typed_then_taken(page, tools, work_dir, axe):
    """A value typed and not committed, which F1 or a new fragment in the address takes
    away: the field shows the point's real value again, and the status says that what was
    typed was not used."""
    tool = tools[8]
    Reopen(page)
    ShowsFrame(page, "the initial frame", tool.frame())
    OpenPanel(page)
    TypeUncommitted(page, "point-3-x", "900")
    page.type("F1")
    Status(page, "F1 after typing", "What was typed in Point 3 x")
    if FieldValue(page, "point-3-x") != "600":
        raise Failure("F1 after typing: the field shows %r" % FieldValue(page, "point-3-x"))
    Click(page, "animation")
    page.wait_for("the animation to stop", lambda: page.script(
        "return document.getElementById('animation').getAttribute('aria-pressed')") == "false")
    stopped = FieldPoints(page)
    TypeUncommitted(page, "point-4-y", "333")
    page.script("location.hash = arguments[0]", Fragment(SOME_POINTS))
    Status(page, "a new fragment after typing", "What was typed in Point 4 y")
    ShowsFrame(page, "the curve of the new fragment", tool.frame(Placements(SOME_POINTS)))
    if FieldPoints(page) != SOME_POINTS:
        raise Failure("after a new fragment the fields show %s (stopped at %s)"
                      % (FieldPoints(page), stopped))


def what_is_said(page, tools, work_dir, axe):
    """The link field follows the address once shown; after a drag the status says where
    the point went; the canvas's name says what it shows, idle, animating and ended."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    ShowsFrame(page, "the curve of the address", tool.frame(Placements(SOME_POINTS)))
    names = [page.script("return document.getElementById('frame').getAttribute('aria-label')")]
    page.script("Object.defineProperty(navigator, 'clipboard', {value: {writeText: () =>"
                " Promise.reject(new Error('refused'))}, configurable: true})")
    Click(page, "copy-link")
    page.wait_for("the link field", lambda: page.script(
        "return !document.getElementById('link-box').hidden"))
    page.locate_canvas(tool.frame(Placements(SOME_POINTS)))
    square = Square(SOME_POINTS[2])
    press = Reachable(page, square[0] + 2, (square[1] + square[3]) // 2)
    end = Reachable(page, 820, 540)
    page.drag_frame(press, [end])
    moved = list(SOME_POINTS)
    moved[2] = end
    page.wait_for("the address to follow the drag", lambda: AddressPoints(page) == moved)
    link = page.script("return document.getElementById('link').value")
    if link != page.script("return location.href"):
        raise Failure("after a drag the link field shows %s, the address is %s"
                      % (link, page.script("return location.href")))
    Status(page, "a drag", "Point 2 is at (%d, %d)." % end)
    Click(page, "animation")
    page.wait_frames(3)
    names.append(page.script("return document.getElementById('frame').getAttribute('aria-label')"))
    page.script("document.activeElement.blur()")
    page.type("Escape")
    page.wait_for("the editor to end", lambda: page.state() == "ended")
    names.append(page.script("return document.getElementById('frame').getAttribute('aria-label')"))
    for name, words in zip(names, ["red squares", "animating", "ended"]):
        if words not in name:
            raise Failure("the canvas's names are %s" % names)
    if len(set(names)) != 3:
        raise Failure("the canvas's name does not change with its state: %s" % names)


# --- every person ----------------------------------------------------------------------------

def RunAxe(page, axe_source, state):
    if not page.script("return typeof axe !== 'undefined'"):
        page.script("const s = document.createElement('script'); s.textContent = arguments[0];"
                    " document.head.appendChild(s);", axe_source)
    result = page.script_promise(
        "return axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},"
        " rules: {'target-size': {enabled: true}}}).then(r => [r.violations.map(v => [v.id,"
        " v.help, v.nodes.map(n => n.target.join(' '))]), r.passes.length,"
        " r.passes.concat(r.incomplete).map(p => p.id)])", AXE_TAGS)
    violations, passed, checked = result
    if violations:
        raise Failure("axe-core, %s: %s" % (state, violations))
    if "target-size" not in checked or "color-contrast" not in checked:
        raise Failure("axe-core did not check the target size and the contrast: %s" % checked)
    print("%s: axe-core, %s: 0 violations, %d rules passed" % (page.engine, state, passed))


def accessibility(page, tools, work_dir, axe):
    """Every control reached by Tab with a visible focus ring, the summary and a button
    worked from the keyboard, the canvas named, and axe-core's WCAG 2.2 AA rules met when
    loaded, with the panel open, with the link field, animating and ended."""
    with open(axe, encoding="utf-8") as file:
        axe_source = file.read()
    tool = tools[8]
    Reopen(page)
    ShowsFrame(page, "the initial frame", tool.frame())
    name = page.accessible_name("frame")
    if name is not None and ("Points panel" not in name or "red squares" not in name):
        raise Failure("the canvas's accessible name is %r" % name)
    RunAxe(page, axe_source, "loaded")
    CheckFocus(page)
    OpenPanel(page)
    RunAxe(page, axe_source, "panel open")
    TypeInField(page, "point-4-y", "")
    RunAxe(page, axe_source, "a field marked invalid")
    page.script("Object.defineProperty(navigator, 'clipboard', {value: {writeText: () =>"
                " Promise.reject(new Error('refused'))}, configurable: true})")
    Click(page, "copy-link")
    page.wait_for("the link field", lambda: page.script(
        "return !document.getElementById('link-box').hidden"))
    RunAxe(page, axe_source, "the link field shown")
    Click(page, "animation")
    Status(page, "the animation button", "The animation is on.")
    RunAxe(page, axe_source, "animating")
    Click(page, "end")
    page.wait_for("the editor to end", lambda: page.state() == "ended")
    RunAxe(page, axe_source, "ended")


def CheckFocus(page):
    """Tab from the top reaches every button and the panel's summary, each with an outline
    drawn; a key works the focused control (where the engine lets a key do that)."""
    page.script("document.activeElement.blur(); window.scrollTo(0, 0)")
    wanted = ["animation", "end", "copy-link", "save-svg", "save-picture", "reset",
              "points-toggle", "lanes"]
    # Headless Firefox never has the system's focus: Tab moves the focus there, but
    # :focus-visible matches nothing and a key does not activate the focused control.
    focused_window = page.focused_window
    if not focused_window:
        print("firefox: headless, no focus ring shows and no key activates a control: the "
              "order of Tab alone is checked")
    reached = []
    for _ in range(len(wanted) + 3):
        page.type("Tab")
        focus = page.script(
            "const e = document.activeElement; const s = getComputedStyle(e);"
            "return [e.id || e.tagName,"
            " s.outlineStyle, parseFloat(s.outlineWidth)]")
        if focus[0] in wanted and focus[0] not in reached:
            if focused_window and (focus[1] == "none" or focus[2] < 2):
                raise Failure("%s has the focus with no visible outline: %s" % (focus[0], focus))
            reached.append(focus[0])
    if reached != wanted:
        raise Failure("Tab reached %s, not %s" % (reached, wanted))
    if not focused_window:
        return
    # The focused toggle opens the panel by Enter, and closes it again.
    page.script("document.getElementById('points-toggle').focus()")
    page.type("Enter")
    page.wait_for("Enter on the panel's button to open it", lambda: PanelOpen(page))
    page.type("Enter")
    page.wait_for("Enter again to close it", lambda: not PanelOpen(page))


ALL = ("chromium", "firefox", "webkit")
# Curves unlike the initial one and SOME_POINTS: one for a hash change, one pasted.
OTHER_POINTS = [(50, 60), (250, 900), (700, 100), (640, 700), (1100, 50), (1200, 500),
                (900, 1000), (300, 450), (100, 800)]
PASTED_POINTS = [(80, 40), (200, 700), (520, 200), (800, 600), (1000, 120), (1250, 300),
                 (1050, 900), (450, 640), (30, 990)]


def Shows(page, tool, label, points):
    """The frame exactly that of points, and the address and the fields holding them."""
    ShowsFrame(page, label, tool.frame(Placements(points)))
    page.wait_for("%s: the address and fields to follow" % label,
                  lambda: AddressPoints(page) == points and FieldPoints(page) == points)


def UndoDisabled(page):
    return page.script("return ['undo', 'redo'].map(id => document.getElementById(id).disabled)")


def Undoing(page, how):
    """An undo or redo by key, the focus outside the text fields, or by button."""
    if how in ("Undo", "Redo"):
        Click(page, how.lower())
        return
    page.script("if (document.activeElement) document.activeElement.blur()")
    page.chord(["CONTROL", "SHIFT"] if how == "Ctrl+Shift+Z" else ["CONTROL"],
               how[-1].lower())


def undo_edits(page, tools, work_dir, axe):
    """A panel commit, Reset, a hash change and a paste are each one step that Undo takes
    back and Redo replays, by key and by button, the frame exact after each, with the
    address, the fields and the status following; the address at load is no step; a
    refused paste changes nothing; Ctrl+Z in a field is the field's own."""
    tool = tools[8]
    Reopen(page, Fragment(SOME_POINTS))
    Shows(page, tool, "the curve of the address", SOME_POINTS)
    page.wait_for("Undo and Redo disabled after the load",
                  lambda: UndoDisabled(page) == [True, True])
    OpenPanel(page)
    TypeInField(page, "point-3-x", "50")
    committed = list(SOME_POINTS)
    committed[3] = (50, committed[3][1])
    Shows(page, tool, "point 3 x committed", committed)
    Click(page, "reset")
    Shows(page, tool, "Reset", INITIAL_POINTS)
    page.script("location.hash = arguments[0]", Fragment(OTHER_POINTS))
    Shows(page, tool, "a hash change", OTHER_POINTS)
    # The page's link with the lane switch's ?lanes=4, as Copy link writes it, with the
    # newline a copied line brings.
    page.script("document.activeElement.blur()")
    link = page.script("return location.origin") + "/index.html?lanes=4" + Fragment(PASTED_POINTS)
    page.paste(link + "\n")
    Shows(page, tool, "a link pasted", PASTED_POINTS)
    Status(page, "a link pasted", "The pasted curve is shown.")
    page.paste("points=1,2")
    Status(page, "a refused paste", "The pasted text was not read: it holds 1 point, and the "
           "curve has 9. The curve stays as it was.")
    Shows(page, tool, "a refused paste", PASTED_POINTS)
    # Back through every step, then forward again, by keys and buttons in turn.
    steps = [(OTHER_POINTS, "the pasted curve"), (INITIAL_POINTS, "the curve opened from the "
             "address"), (committed, "the Reset"),
             (SOME_POINTS, "the change of point 3 in the Points panel")]
    for (points, what), how in zip(steps, ["Ctrl+Z", "Undo", "Ctrl+Z", "Undo"]):
        Undoing(page, how)
        Shows(page, tool, "%s, to before %s" % (how, what), points)
        Status(page, how, "Undone: %s." % what)
    page.wait_for("Undo disabled, Redo enabled, with all undone",
                  lambda: UndoDisabled(page) == [True, False])
    for (points, what), how in zip([(committed, "the change of point 3 in the Points panel"),
                                    (INITIAL_POINTS, "the Reset"),
                                    (OTHER_POINTS, "the curve opened from the address"),
                                    (PASTED_POINTS, "the pasted curve")],
                                   ["Redo", "Ctrl+Y", "Redo", "Ctrl+Shift+Z"]):
        Undoing(page, how)
        Shows(page, tool, "%s of %s" % (how, what), points)
        Status(page, how, "Redone: %s." % what)
    # Ctrl+Z in a field is the field's: the page leaves it to the browser, and the curve
    # stays. (Chromium and Firefox then take back the typing; WebKitGTK under WebDriver
    # does not.)
    page.script("window.zSeen = []; window.addEventListener('keydown', e => {"
                " if (e.key.toLowerCase() === 'z') window.zSeen.push(e.defaultPrevented); });"
                "const f = document.getElementById('point-0-x'); f.focus(); f.select();")
    page.type("7")
    page.chord(["CONTROL"], "z")
    page.wait_for("Ctrl+Z in a field to arrive", lambda: page.script("return window.zSeen"))
    if page.script("return window.zSeen") != [False]:
        raise Failure("the page took Ctrl+Z from the field: %s" % page.script("return zSeen"))
    # Escape in the field takes back its typing, which the page then never commits.
    page.type("Escape")
    page.script("document.getElementById('point-0-x').blur()")
    page.wait_frames(5)
    Shows(page, tool, "Ctrl+Z in a field", PASTED_POINTS)
    if page.console_errors():
        raise Failure("console errors: %s" % page.console_errors())


def undo_limit(page, tools, work_dir, axe):
    """More steps than undo keeps: at least 100 are taken back, the oldest drop off, and
    each undo and redo lands on the exact curve of its step."""
    tool = tools[8]
    Reopen(page)
    ShowsFrame(page, "the initial frame", tool.frame())
    count = 140

    def Curve(step):
        points = list(INITIAL_POINTS)
        points[0] = (100 + step, 20 + step)
        return points
    # Each a paste, one step each. (Not hash changes: Chromium ignores a page's changes of
    # its address beyond 200 in 10 s, and each undo writes the address too.)
    for step in range(1, count + 1):
        page.paste(Fragment(Curve(step)))
    Shows(page, tool, "the last of %d hash changes" % count, Curve(count))
    undone = 0
    while not UndoDisabled(page)[0] and undone < count:
        Click(page, "undo")
        undone += 1
        Shows(page, tool, "undo %d" % undone, Curve(count - undone))
    if undone < 100 or undone >= count:
        raise Failure("%d of %d steps could be undone: at least 100, and the oldest no "
                      "longer" % (undone, count))
    print("%s: %d of %d steps undone" % (page.engine, undone, count))
    Click(page, "redo")
    Shows(page, tool, "a redo after the oldest", Curve(count - undone + 1))


CASES = {
    # name: (run, page options, engines)
    # A window with room for a status line that wraps: the canvas stays one to one.
    "address": (address, {"window": (1500, 1500)}, ALL),
    "bad-addresses": (bad_addresses, {"window": (1500, 1500)}, ALL),
    "export": (export, {}, ALL),
    "panel": (panel, {}, ALL),
    "phone": (phone, {}, ("chromium", "firefox")),
    "escape-in-field": (escape_in_field, {}, ALL),
    "escape-animating": (escape_animating, {}, ALL),
    "typed-then-taken": (typed_then_taken, {}, ALL),
    "what-is-said": (what_is_said, {"window": (1500, 1500)}, ALL),
    "accessibility": (accessibility, {}, ALL),
    "undo-edits": (undo_edits, {"window": (1500, 1500)}, ALL),
    "undo-limit": (undo_limit, {}, ALL),
}


def main():
    if sys.argv[1:] == ["--list"]:
        ListCases(CASES)
        return 0
    site_dir, tool_8, tool_4, work_dir, axe, engine, case = sys.argv[1:8]
    run, page_options, engines = CASES[case]
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    return RunCase(site_dir, work_dir, engine, case, engines, page_options,
                   lambda page, case_dir: run(page, tools, case_dir, axe))


if __name__ == "__main__":
    sys.exit(main())
