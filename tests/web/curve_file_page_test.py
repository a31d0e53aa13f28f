"""Opening a saved curve in Chromium, Firefox and WebKit, as a user does it: the curve.svg
that Save as SVG offered, opened by the Open… button's file input and dropped onto the
canvas, gives the same frame, address and fields; files that are no saved curve are
refused by each engine's own parser, in words, with nothing changed and nothing of them
run or loaded.

    curve_file_page_test.py SITE_DIR TOOL_8 TOOL_4 WORK_DIR ENGINE CASE
"""

import base64
import os
import re
import sys
import zlib

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from browser import Failure, ListCases, RunCase, SceneTool  # noqa: E402
from browser_test import INITIAL_POINTS  # noqa: E402
from curve_page_test import (SOME_POINTS, AddressPoints, CatchDownloads, FieldPoints,  # noqa: E402
                             Fragment, OpenPanel, Offered, Placements, Reopen, ShowsFrame,
                             Status)

# The names of what a refused file would load, were anything of it loaded.
PROBE = "probe-"


def TinyPng():
    """A real 1 x 1 PNG, as Save picture's curve.png starts."""
    def chunk(kind, data):
        body = kind + data
        return len(data).to_bytes(4, "big") + body + zlib.crc32(body).to_bytes(4, "big")
    header = (1).to_bytes(4, "big") * 2 + bytes([8, 2, 0, 0, 0])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"\x00\x00\x00\x00")) + chunk(b"IEND", b""))


def RefusedFiles(saved):
    """Each file named by the fault it shows, with the words its refusal must hold."""
    text = saved.decode()
    opening = text.index(">", text.index("<svg")) + 1

    def inside(markup):
        return (text[:opening] + markup + text[opening:]).encode()
    first_number = re.search(r'd="M (\d+)', text)
    bomb = ('<?xml version="1.0"?>\n<!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa">' +
            "".join('<!ENTITY %s "%s">' % (chr(98 + level), ("&%s;" % chr(97 + level)) * 10)
                    for level in range(8)) + "]>\n" + text[text.index("<svg"):]
            ).replace("<title>", "<title>&i;")
    return [
        ("a script", inside("<script>window.fileRan = 1</script>"), "element <script>"),
        ("an onload handler", text.replace("<svg ", '<svg onload="window.fileRan = 1" ', 1)
         .encode(), "attribute onload"),
        ("an external image", inside('<image href="%simage.png" width="9" height="9"/>' % PROBE),
         "element <image>"),
        ("an external style", inside("<style>@import url(%sstyle.css);</style>" % PROBE),
         "element <style>"),
        ("a style sheet instruction", text.replace(
            "<svg ", '<?xml-stylesheet href="%ssheet.css"?>\n<svg ' % PROBE, 1).encode(),
         "instruction <?xml-stylesheet?>"),
        ("an entity bomb", bomb.encode(), "document type"),
        ("a 300 KiB file", saved + b" " * (300 * 1024), "bytes long"),
        ("an empty file", b"", "empty"),
        ("a PNG named curve.svg", TinyPng(), "PNG picture"),
        ("a file that is no XML", saved[:200], "not well-formed XML"),
        ("XML that is no SVG", b'<html xmlns="http://www.w3.org/1999/xhtml"><p>x</p></html>',
         "not an SVG"),
        ("an SVG without the curve", text.replace('id="curve"', 'id="other"').encode(),
         "no path with the id curve"),
        ("a number changed by one", (text[:first_number.start(1)] +
                                     str(int(first_number.group(1)) + 1) +
                                     text[first_number.end(1):]).encode(),
         "changed after it was saved"),
    ]


def SavedSvg(page):
    """The curve.svg that Save as SVG offers for SOME_POINTS."""
    Reopen(page, Fragment(SOME_POINTS))
    page.wait_for("the editor to run", lambda: page.state() == "running")
    CatchDownloads(page)
    data, _ = Offered(page, "save-svg", "curve.svg")
    return data


# In the page: a File of the given bytes, given to the file input as its chooser would, or
# dropped onto the canvas.
CHOOSE = ("const [name, data] = arguments; const bytes = Uint8Array.from(atob(data),"
          " c => c.charCodeAt(0)); const transfer = new DataTransfer();"
          " transfer.items.add(new File([bytes], name));"
          " const input = document.getElementById('open-file'); input.files = transfer.files;"
          " input.dispatchEvent(new Event('change', {bubbles: true}));")
DROP = ("const files = arguments[0]; const transfer = new DataTransfer();"
        " for (const [name, data] of files) transfer.items.add(new File("
        "[Uint8Array.from(atob(data), c => c.charCodeAt(0))], name));"
        " const canvas = document.getElementById('frame');"
        " const over = new DragEvent('dragover', {bubbles: true, cancelable: true,"
        " dataTransfer: transfer}); canvas.dispatchEvent(over);"
        " canvas.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true,"
        " dataTransfer: transfer})); return over.defaultPrevented;")


def Encoded(data):
    return base64.b64encode(data).decode()


def Choose(page, name, data):
    page.script(CHOOSE, name, Encoded(data))


def Drop(page, files):
    if not page.script(DROP, [[name, Encoded(data)] for name, data in files]):
        raise Failure("the canvas did not take the dragged file (dragover not cancelled)")


def CheckShows(page, tool, points, label):
    ShowsFrame(page, label, tool.frame(Placements(points)))
    OpenPanel(page)
    if AddressPoints(page) != points or FieldPoints(page) != points:
        raise Failure("%s: the address holds %s and the fields %s, not %s"
                      % (label, AddressPoints(page), FieldPoints(page), points))


def open_saved(page, tools, work_dir):
    """The saved file opened by the file input and by a drop, from the initial curve: the
    same frame, address and fields as the curve saved; a text file with a link too."""
    tool = tools[8]
    saved = SavedSvg(page)
    for how in ("the file input", "a drop"):
        Reopen(page)
        page.wait_for("the editor to run", lambda: page.state() == "running")
        ShowsFrame(page, "the initial curve", tool.frame())
        if how == "a drop":
            Drop(page, [("curve.svg", saved)])
        else:
            Choose(page, "curve.svg", saved)
        Status(page, "curve.svg opened by %s" % how, "“curve.svg” is open: its curve is shown.")
        CheckShows(page, tool, SOME_POINTS, "curve.svg opened by %s" % how)
    # A link kept in a text file, with the spaces and the line end of a copy.
    moved = [(5, 6)] + SOME_POINTS[1:]
    Choose(page, "link.txt", (" http://example.com/?lanes=4%s\n" % Fragment(moved)).encode())
    Status(page, "a link opened from a text file", "“link.txt” is open")
    CheckShows(page, tool, moved, "a link opened from a text file")


def refused_files(page, tools, work_dir):
    """Each refused file, read by this engine's DOMParser, refused in words; dropped, it
    leaves the frame, the address and the fields as they were, and nothing of it runs or
    loads."""
    tool = tools[8]
    saved = SavedSvg(page)
    Reopen(page, Fragment(SOME_POINTS))
    page.wait_for("the editor to run", lambda: page.state() == "running")
    CheckShows(page, tool, SOME_POINTS, "the curve before the refused files")
    for what, data, words in RefusedFiles(saved):
        Drop(page, [("curve.svg", data)])
        Status(page, what, "“curve.svg” was not opened: ")
        said = page.status()
        if words not in said or not said.endswith("Nothing changed."):
            raise Failure("%s: the status says %r, which does not say %r and that nothing "
                          "changed" % (what, said, words))
        print("%s: %s" % (what, said))
        page.script("document.getElementById('status').textContent = ''")
        CheckShows(page, tool, SOME_POINTS, "after %s" % what)
    ran = page.script("return window.fileRan")
    loaded = page.script("return performance.getEntriesByType('resource').map(e => e.name)"
                         ".filter(name => name.includes(arguments[0]))", PROBE)
    if ran is not None or loaded:
        raise Failure("a refused file ran (window.fileRan = %r) or loaded %s" % (ran, loaded))
    Drop(page, [("curve.svg", saved), ("other.svg", saved)])
    Status(page, "two files dropped", "2 files were dropped")
    CheckShows(page, tool, SOME_POINTS, "after two files dropped")
    # The saved file itself still opens after all that.
    Reopen(page)
    page.wait_for("the editor to run", lambda: page.state() == "running")
    Drop(page, [("curve.svg", saved)])
    CheckShows(page, tool, SOME_POINTS, "the saved file after the refused ones")
    if INITIAL_POINTS == SOME_POINTS:
        raise Failure("the test's curve must differ from the initial one")


ALL = ("chromium", "firefox", "webkit")
CASES = {
    "open-saved": (open_saved, {}, ALL),
    "refused-files": (refused_files, {"window": (1500, 1500)}, ALL),
}


def main():
    if sys.argv[1:] == ["--list"]:
        ListCases(CASES)
        return 0
    site_dir, tool_8, tool_4, work_dir, engine, case = sys.argv[1:7]
    run, page_options, engines = CASES[case]
    tools = {8: SceneTool(tool_8), 4: SceneTool(tool_4)}
    return RunCase(site_dir, work_dir, engine, case, engines, page_options,
                   lambda page, case_dir: run(page, tools, case_dir))


if __name__ == "__main__":
    sys.exit(main())
