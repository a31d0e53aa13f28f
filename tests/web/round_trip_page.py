"""The page's half of the round trip between the page and the Windows programs, which
tests/e2e/round-trip.sh drives, in one engine (chromium, firefox or webkit). Frames go to
and come from the programs' side as raw 1280 x 1024 RGB, the form of its captures.

    round_trip_page.py copy-link ENGINE SITE_DIR LANES SCENE_TOOL WORK_DIR LINK_OUT FRAME_OUT
        On the page opened with ?lanes=LANES, point 2 dragged to (700, 300), its frame
        exactly the scene tool's, then Copy link: the link it wrote goes to LINK_OUT, and
        the frame shown to FRAME_OUT. The link is read inside the page (a headless
        browser's clipboard reaches no other program): from the clipboard where the
        engine lets a test read it, else as the page handed it to the clipboard or, where
        the browser refused that, from the field that then shows it.
    round_trip_page.py open ENGINE SITE_DIR LANES WORK_DIR TEXT_FILE FRAME
        The page opened at index.html?lanes=LANES#TEXT comes to show exactly FRAME.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image  # noqa: E402

from browser import FRAME_HEIGHT, FRAME_WIDTH, Failure, RunCase, SceneTool  # noqa: E402
from browser_test import MARKER_2, DragPoint, Start  # noqa: E402
from curve_page_test import Click  # noqa: E402

DRAGGED_TO = (700, 300)
ENGINES = ["chromium", "firefox", "webkit"]
# What the page hands to the clipboard, kept where the test reads it before the browser
# takes it (or refuses it).
KEEP_WRITTEN = (
    "const clipboard = navigator.clipboard; window.linkWritten = null;"
    "Object.defineProperty(navigator, 'clipboard', {configurable: true, value: {writeText:"
    " (text) => { window.linkWritten = text; return clipboard ? clipboard.writeText(text) :"
    " Promise.reject(new Error('no clipboard')); }}});")


def CopiedLink(page):
    """Copy link clicked; the link it wrote, as this engine lets a test read it."""
    readable = page.grant_clipboard()
    if not readable:
        page.script(KEEP_WRITTEN)
    Click(page, "copy-link")
    page.wait_for("Copy link to say where the link is", lambda: "clipboard" in page.status())
    if readable:
        if "on the clipboard" not in page.status():
            raise Failure("the clipboard, allowed, did not take the link: " + page.status())
        print("%s: the link read back from the clipboard" % page.engine)
        return page.clipboard_text()
    written = page.script("return window.linkWritten")
    if not written:
        raise Failure("Copy link handed nothing to the clipboard: " + page.status())
    if "selected in the field" in page.status():
        shown = page.script("return document.getElementById('link').value")
        if shown != written:
            raise Failure("the link field shows %r, not the link written, %r" % (shown, written))
    print("%s: the link as the page handed it to the clipboard; %s" % (page.engine, page.status()))
    return written


def CopyLink(engine, site_dir, lanes, tool_path, work_dir, link_out, frame_out):
    tool = SceneTool(tool_path)

    def run(page, case_dir):
        Start(page, tool)
        # The programs' half expects the point there, at the window's one-to-one pixels.
        if DragPoint(page, MARKER_2, DRAGGED_TO) != DRAGGED_TO:
            raise Failure("the pointer cannot reach frame pixel %s here" % (DRAGGED_TO,))
        page.wait_for_frame("point 2 dragged to %s" % (DRAGGED_TO,),
                            tool.frame([(2,) + DRAGGED_TO]), read=page.canvas_rgb)
        with open(link_out, "w") as file:
            file.write(CopiedLink(page))
        with open(frame_out, "wb") as file:
            file.write(page.canvas_rgb().tobytes())
    return RunCase(site_dir, work_dir, engine, "copy-link", ENGINES,
                   {"query": "?lanes=" + lanes}, run)


def Open(engine, site_dir, lanes, work_dir, text_file, frame_file):
    with open(text_file) as file:
        text = file.read()
    with open(frame_file, "rb") as file:
        expected = Image.frombytes("RGB", (FRAME_WIDTH, FRAME_HEIGHT), file.read())

    def run(page, case_dir):
        page.wait_for_frame("the page opened at #" + text, expected, read=page.canvas_rgb)
    return RunCase(site_dir, work_dir, engine, "open", ENGINES,
                   {"query": "?lanes=%s#%s" % (lanes, text)}, run)


if __name__ == "__main__":
    commands = {"copy-link": (CopyLink, 7), "open": (Open, 6)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or \
            len(sys.argv) != 2 + commands[sys.argv[1]][1]:
        sys.exit(__doc__)
    command, _ = commands[sys.argv[1]]
    sys.exit(command(*sys.argv[2:]))
