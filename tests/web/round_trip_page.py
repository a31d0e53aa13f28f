"""The page's half of the round trip between the page and the Windows programs, which
tests/e2e/round-trip.sh drives, in Chromium. Frames go to and come from the programs' side
as raw 1280 x 1024 RGB, the form of its captures.

    round_trip_page.py copy-link SITE_DIR LANES SCENE_TOOL WORK_DIR LINK_OUT FRAME_OUT
        On the page opened with ?lanes=LANES, point 2 dragged to (700, 300), its frame
        exactly the scene tool's, then Copy link: the link it put on the clipboard, read
        back inside the page (a headless browser's clipboard reaches no other program),
        goes to LINK_OUT, and the frame shown to FRAME_OUT.
    round_trip_page.py open SITE_DIR LANES WORK_DIR TEXT_FILE FRAME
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

ENGINE = "chromium"
DRAGGED_TO = (700, 300)


def CopyLink(site_dir, lanes, tool_path, work_dir, link_out, frame_out):
    tool = SceneTool(tool_path)

    def run(page, case_dir):
        Start(page, tool)
        end = DragPoint(page, MARKER_2, DRAGGED_TO)
        page.wait_for_frame("point 2 dragged to %s" % (end,), tool.frame([(2,) + end]),
                            read=page.canvas_rgb)
        if not page.grant_clipboard():
            raise Failure("%s cannot read back what the page put on its clipboard" % ENGINE)
        Click(page, "copy-link")
        page.wait_for("Copy link to put the link on the clipboard",
                      lambda: "on the clipboard" in page.status())
        with open(link_out, "w") as file:
            file.write(page.clipboard_text())
        with open(frame_out, "wb") as file:
            file.write(page.canvas_rgb().tobytes())
    return RunCase(site_dir, work_dir, ENGINE, "copy-link", [ENGINE],
                   {"query": "?lanes=" + lanes}, run)


def Open(site_dir, lanes, work_dir, text_file, frame_file):
    with open(text_file) as file:
        text = file.read()
    with open(frame_file, "rb") as file:
        expected = Image.frombytes("RGB", (FRAME_WIDTH, FRAME_HEIGHT), file.read())

    def run(page, case_dir):
        page.wait_for_frame("the page opened at #" + text, expected, read=page.canvas_rgb)
    return RunCase(site_dir, work_dir, ENGINE, "open", [ENGINE],
                   {"query": "?lanes=%s#%s" % (lanes, text)}, run)


if __name__ == "__main__":
    commands = {"copy-link": (CopyLink, 6), "open": (Open, 5)}
    if len(sys.argv) < 2 or sys.argv[1] not in commands or \
            len(sys.argv) != 2 + commands[sys.argv[1]][1]:
        sys.exit(__doc__)
    command, _ = commands[sys.argv[1]]
    sys.exit(command(*sys.argv[2:]))
