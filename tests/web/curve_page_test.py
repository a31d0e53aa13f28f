"""The curve beyond the editor, in Chromium, Firefox and WebKit, as a user meets it: the
address that holds the curve, the saved files, the points panel, the reset, the link to
copy, and the page checked by axe-core in each of its states. Frames are checked against
the native scene tool; the saved SVG against the conversion of the points to Bézier
segments and against the frame's white pixels.

    curve_page_test.py SITE_DIR TOOL_8 TOOL_4 WORK_DIR AXE_JS ENGINE CASE

CASE is one of the names in CASES below, ENGINE one of chromium, firefox, webkit.
"""

import base64
import fractions
import io
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageChops, ImageFilter

from browser import FRAME_HEIGHT, FRAME_WIDTH, Failure, RunCase, SceneTool
from browser_test import INITIAL_POINTS, CheckFits, Reachable, Square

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


# Keys as WebDriver names them: Selenium's Keys, or the code points that BiDi takes.
KEYS = {"Enter": ("ENTER", "\ue007"), "Tab": ("TAB", "\ue004"), "ArrowUp": ("ARROW_UP", "\ue013"),
        "F1": ("F1", "\ue031"), "Escape": ("ESCAPE", "\ue00c")}


def Type(page, text):
    """Characters typed, or a key named in KEYS."""
    if page.engine == "firefox":
        values = [KEYS[text][1]] if text in KEYS else list(text)
        actions = []
        for value in values:
            actions += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        page.call("input.performActions", {"context": page.context, "actions": [
            {"type": "key", "id": "keyboard", "actions": actions}]})
        return
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    ActionChains(page.driver).send_keys(getattr(Keys, KEYS[text][0]) if text in KEYS
                                        else text).perform()


def TypeInField(page, field, text, commit="Enter"):
    """A click on the field, its text selected, the text typed over it, then the key that
    commits it."""
    Click(page, field)
    page.script("const f = document.getElementById(arguments[0]); f.focus(); f.select();", field)
    if text:
        Type(page, text)
    else:
        Type(page, "\ue003")  # Backspace
    Type(page, commit)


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

def BezierSegments(points):
    """Each uniform cubic B-spline segment P0 P1 P2 P3 (points k to k + 3 round the curve)
    as a cubic Bézier: (P0 + 4P1 + P2)/6, (2P1 + P2)/3, (P1 + 2P2)/3, (P1 + 4P2 + P3)/6,
    each times 6, where it must be a whole number."""
    count = len(points)
    F = fractions.Fraction

    def combine(weights, divisor, first):
        value = []
        for axis in (0, 1):
            total = sum(w * points[(first + k) % count][axis] for k, w in enumerate(weights))
            scaled = F(total, divisor) * 6
            if scaled.denominator != 1:
                raise Failure("a control point times 6 is not whole: %s" % scaled)
            value.append(int(scaled))
        return tuple(value)
    segments = []
    for k in range(count):
        segments.append([combine((1, 4, 1, 0), 6, k), combine((0, 2, 1, 0), 3, k),
                         combine((0, 1, 2, 0), 3, k), combine((0, 1, 4, 1), 6, k)])
    return segments


def CheckSvgStructure(text, points, with_polygon):
    """Well-formed, the namespace and sizes, one path of one M, nine C and a Z, all whole
    numbers, equal to the conversion of points; the polygon groups as the state says."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise Failure("the SVG is not well-formed XML: %s" % error)
    if root.tag != SVG + "svg":
        raise Failure("the root is %s, not an svg in the SVG namespace" % root.tag)
    attributes = (root.get("viewBox"), root.get("width"), root.get("height"))
    if attributes != ("0 0 7680 6144", "1280", "1024"):
        raise Failure("the svg's viewBox, width and height are %s" % (attributes,))
    paths = root.findall(".//%spath" % SVG)
    curves = [path for path in paths if path.get("id") == "curve"]
    if len(paths) != 1 or len(curves) != 1:
        raise Failure("the SVG has %d paths, %d of them id=curve" % (len(paths), len(curves)))
    tokens = re.findall(r"[A-Za-z]|[^A-Za-z\s,]+", curves[0].get("d"))
    numbers = [token for token in tokens if not token.isalpha()]
    odd = [token for token in numbers if not re.fullmatch(r"-?\d+", token)]
    if odd:
        raise Failure("the path has coordinates that are not whole numbers: %s" % odd[:5])
    commands = "".join(token for token in tokens if token.isalpha())
    if commands != "M" + "C" * 9 + "Z" or tokens[-1] != "Z":
        raise Failure("the path's commands are %r, not one M, nine C and Z" % commands)
    values = [int(token) for token in numbers]
    segments = BezierSegments(points)
    expected = list(segments[0][0])
    for segment in segments:
        for control in segment[1:]:
            expected += control
    if values != expected:
        raise Failure("the path's coordinates %s differ from the conversion of the points %s: "
                      "%s" % (values[:8], points, expected[:8]))
    groups = {group.get("id") for group in root.iter(SVG + "g")}
    if with_polygon and not {"polygon", "points"} <= groups:
        raise Failure("the SVG of the stopped editor lacks the polygon or the points: %s"
                      % groups)
    if not with_polygon and groups & {"polygon", "points"}:
        raise Failure("the SVG made while animating has the polygon or the points")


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


def Lowest(picture):
    r, g, b = picture.split()
    return ImageChops.darker(ImageChops.darker(r, g), b)


def CurveAlone(tool, points):
    """The native frame of the curve alone, as the animation shows it: no polygon or
    square covers any of its pixels."""
    args = []
    for index, (x, y) in enumerate(points):
        args += ["--point", "%d=%d,%d" % (index, x, y)]
    raw = tool.run(args + ["--animating", "1", "--passes", "2"])
    return Image.frombytes("RGB", (FRAME_WIDTH, FRAME_HEIGHT), raw)


def CheckCurvePixels(rendered, frame, work_dir):
    """The rendered curve's pixels lie within one pixel of the white pixels of the frame of
    the curve alone, and every one of those lies within one pixel of something the
    rendering draws in white. A curve pixel is one that the one-pixel stroke covers by more
    than half, in all three channels (not the green or the red alone): the pixel that a
    drawing without smoothing would set."""
    frame_white = Lowest(frame).point(lambda v: 255 if v == 255 else 0)
    drawn = Lowest(rendered)
    curve = drawn.point(lambda v: 255 if v >= 128 else 0)
    faint = drawn.point(lambda v: 255 if v >= 24 else 0)
    for label, part, whole in [("rendered curve pixels away from the frame's curve", curve,
                                frame_white),
                               ("frame curve pixels away from the rendered curve", frame_white,
                                faint)]:
        stray = ImageChops.subtract(part, whole.filter(ImageFilter.MaxFilter(3)))
        if stray.getbbox():
            count = sum(1 for v in stray.getdata() if v)
            rendered.save(os.path.join(work_dir, "svg-rendered.png"))
            frame.save(os.path.join(work_dir, "svg-frame.png"))
            raise Failure("%d %s, within %s; pictures in %s"
                          % (count, label, stray.getbbox(), work_dir))
    return sum(1 for v in curve.getdata() if v)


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
    if page.engine == "chromium":
        page.cdp("Browser.grantPermissions", {
            "origin": page.site.origin,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    Click(page, "copy-link")
    page.wait_for("Copy link to say where the link is",
                  lambda: "clipboard" in page.status())
    if "on the clipboard" in page.status():
        if page.engine == "chromium":
            copied = page.script_promise("return navigator.clipboard.readText()")
            if copied != expected:
                raise Failure("the clipboard holds %r, not %r" % (copied, expected))
    elif page.engine == "chromium":
        raise Failure("Chromium, allowed the clipboard, did not take the link: " + page.status())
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
BAD_ADDRESSES = [
    ("#points=1,2;3,4", "it holds 2 points, and the curve has 9", None),
    ("#points=" + GOOD + ";5,6", "it holds 10 points", None),
    ("#points=" + GOOD.replace("100,120", "1.5,120"), "its point 0 is “1.5,120”", None),
    ("#points=" + GOOD.replace("300,800", "1e3,800"), "its point 1 is “1e3,800”", None),
    ("#points=" + GOOD.replace("640,60", "0x10,60"), "its point 2 is “0x10,60”", None),
    ("#points=" + GOOD.replace("700,650", "+700,650"), "its point 3 is “+700,650”", None),
    ("#points=" + GOOD.replace("1200,90", ",90"), "its point 4 is “,90”", None),
    ("#points=" + GOOD.replace("1100,400", "ab,cd"), "its point 5 is “ab,cd”", None),
    ("#points=" + GOOD + ";", "its point 9 is “”", None),
    ("#points=" + GOOD.replace(";", " ; ", 1), "its point 0 is “100,120 ”", None),
    (Fragment(CLAMPED), "point 0 from (-5, 20) to (0, 20); point 4 from (99999999999, 70) "
     "to (1279, 70); point 8 from (129, 5000) to (129, 1023)", CLAMPED_SHOWN),
    ("#points=%zz", "broken percent-encoding", None),
    ("#points=%E2%82", "broken percent-encoding", None),
    ("#%00%01points=1,2", "it holds “\ufffd\ufffdpoints=1,2”", None),
    ("#points=" + GOOD.replace(",", "%2C").replace(";", "%3B"), "The curve in the address is "
     "shown.", SOME_POINTS),
    ("#points=" + "1" * 100000, "is 100007 characters long, and a curve takes at most 2000",
     None),
    ("#points=" + GOOD + "&points=" + GOOD, "it gives points= more than once", None),
    ("#view=3&points=" + GOOD, "it holds “view=3”, and it can hold only points=x0,y0;…;x8,y8",
     None),
    ("#points", "its points= holds no points", None),
    ("#points=", "its points= holds no points", None),
    ("#Points=" + GOOD, "it holds “Points=", None),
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
    CheckSvgStructure(data.decode("utf-8"), held, with_polygon=True)
    drawn = CheckCurvePixels(RenderedSvg(page, svg_address), CurveAlone(tool, held), work_dir)
    print("%s: the SVG's curve drawn in %d pixels, each within 1 px of the frame's curve"
          % (page.engine, drawn))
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
    root = ElementTree.fromstring(data)
    if len(root.findall(".//%spath" % SVG)) != 1:
        raise Failure("the SVG made while animating has no single curve")
    # Its points are wherever the animation had them, maybe in a turn so tight that the
    # frame's 80 steps a segment cut its tip by pixels: the drawing is compared for the
    # known curve above only.
    CheckSvgStructure(data.decode("utf-8"), SvgPoints(root), with_polygon=False)


def SvgPoints(root):
    """The points of a curve saved while they move, solved back from each segment's first
    two control points: times 6 these are C1 = 4P1 + 2P2 and C2 = 2P1 + 4P2, so P1 is
    (2 C1 - C2) / 6. The structure check then holds every control point of the file
    against the conversion of these points: the nine segments must be of one curve."""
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
    if page.engine == "chromium":
        name = page.driver.find_element("id", "point-3-x").accessible_name
        if name != "Point 3 x":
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
    if page.engine == "firefox":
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
            Type(page, commit)
        points[index] = point
        ShowsFrame(page, "%s committed by %s" % (field, commit), tool.frame(Placements(points)))
        page.wait_for("the address to follow %s" % field, lambda: AddressPoints(page) == points)
        Status(page, field, "Point %d is at (%d, %d)." % ((index,) + point))
    report = []
    for text, landed, words in FIELD_VALUES:
        label = "Point 5 x set to %r" % text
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
            Status(page, label, words)
            if FieldPoints(page)[5] != points[5] or state[1] is not None:
                raise Failure("%s: the field shows %s" % (label, state))
            report.append("%r -> %s" % (text, page.status()))
    print("\n".join(report))
    TypeInField(page, "point-5-x", str(points[5][0]))
    page.wait_for("the field taken again", lambda: page.script(
        "return document.getElementById('point-5-x').getAttribute('aria-invalid')") is None)
    Animate(page, tool, points)


# Values typed into a field: where the point lands (None: it stays), and what is said.
FIELD_VALUES = [
    ("5000", 1279, "5000 lies outside the frame"),
    ("-40", 0, "-40 lies outside the frame"),
    ("300.7", 300, "300.7 is not a whole pixel"),
    ("1e3", 1000, "Point 5 is at (1000, 170)."),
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
    if page.engine == "chromium":
        name = page.driver.find_element("id", "frame").accessible_name
        if "Points panel" not in name or "red squares" not in name:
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
    focused_window = page.engine != "firefox"
    if not focused_window:
        print("firefox: headless, no focus ring shows and no key activates a control: the "
              "order of Tab alone is checked")
    reached = []
    for _ in range(len(wanted) + 3):
        Type(page, "Tab")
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
    Type(page, "Enter")
    page.wait_for("Enter on the panel's button to open it", lambda: PanelOpen(page))
    Type(page, "Enter")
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
    Type(page, "7")
    page.chord(["CONTROL"], "z")
    page.wait_for("Ctrl+Z in a field to arrive", lambda: page.script("return window.zSeen"))
    if page.script("return window.zSeen") != [False]:
        raise Failure("the page took Ctrl+Z from the field: %s" % page.script("return zSeen"))
    page.script("const f = document.getElementById('point-0-x'); f.value = f.dataset.shown;"
                " f.blur();")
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
    # Each a hash change, one step each; the page's listener runs before this one.
    page.script_promise(
        "const curves = arguments[0]; return (async () => { for (const curve of curves) {"
        " const changed = new Promise(r => addEventListener('hashchange', r, {once: true}));"
        " location.hash = curve; await changed; } })()",
        [Fragment(Curve(step)) for step in range(1, count + 1)])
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
    "accessibility": (accessibility, {}, ALL),
    "undo-edits": (undo_edits, {"window": (1500, 1500)}, ALL),
    "undo-limit": (undo_limit, {}, ALL),
}


def main():
    if sys.argv[1:] == ["--list"]:
        for case, entry in CASES.items():
            for engine in entry[2]:
                print(engine, case)
        return 0
    site_dir, tool_8, tool_4, work_dir, axe, engine, case = sys.argv[1:8]
    run, page_options, engines = CASES[case]
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    return RunCase(site_dir, work_dir, engine, case, engines, page_options,
                   lambda page, case_dir: run(page, tools, case_dir, axe))

if __name__ == "__main__":
    sys.exit(main())
