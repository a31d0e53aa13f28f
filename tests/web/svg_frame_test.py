"""curve.svg as librsvg's rsvg-convert draws it, against the frame of the same points: the
page's own conversion (web/export.js, run in Node) for curves that reach the frame's edges
and corners, where the squares are clamped into the frame, with and without the polygon.

    svg_frame_test.py NODE WEB_DIR TOOL WORK_DIR
"""

import io
import json
import os
import shutil
import subprocess
import sys

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image  # noqa: E402

from browser import Failure, SceneTool  # noqa: E402
from svg_pixels import CheckCurvePixels, CheckPolygonAndSquares, CurveAlone  # noqa: E402

INITIAL_POINTS = [(10, 20), (40, 700), (500, 90), (600, 700), (999, 70), (999, 170),
                  (999, 470), (209, 230), (129, 888)]
CURVES = {
    "the initial curve": INITIAL_POINTS,
    "the four corners and the middles of the edges": [
        (0, 0), (640, 0), (1279, 0), (1279, 512), (1279, 1023), (640, 1023), (0, 1023),
        (0, 512), (640, 512)],
    "points a pixel or two inside the edges": [
        (1, 1), (3, 600), (2, 1022), (700, 1021), (1278, 1020), (1276, 500), (1277, 2),
        (600, 4), (320, 300)],
    "points just past the squares' clamp": [
        (5, 5), (4, 900), (6, 1019), (900, 1018), (1275, 1020), (1274, 6), (800, 5),
        (400, 3), (1100, 700)],
}
MAKE_SVG = """
import { CurveSvg } from %s;
const [points, withPolygon] = JSON.parse(process.argv[1]);
process.stdout.write(CurveSvg(points, 1280, 1024, withPolygon));
"""


def Svg(node, web_dir, points, with_polygon):
    source = MAKE_SVG % json.dumps("file://" + os.path.join(os.path.abspath(web_dir),
                                                            "export.js"))
    return subprocess.run([node, "--input-type=module", "-e", source,
                           json.dumps([points, with_polygon])],
                          check=True, capture_output=True).stdout


def Rendered(svg):
    png = subprocess.run(["rsvg-convert", "--format", "png"], input=svg, check=True,
                         capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def main():
    node, web_dir, tool_path, work_dir = sys.argv[1:5]
    if not shutil.which("rsvg-convert"):
        print("FAIL: no rsvg-convert: scripts/install-deps all installs librsvg2-bin")
        return 1
    os.makedirs(work_dir, exist_ok=True)
    tool = SceneTool(tool_path)
    failures = 0
    for name, points in CURVES.items():
        placements = [(index, x, y) for index, (x, y) in enumerate(points)]
        try:
            red, green = CheckPolygonAndSquares(Rendered(Svg(node, web_dir, points, True)),
                                                tool.frame(placements), points, work_dir,
                                                name)
            curve = CheckCurvePixels(Rendered(Svg(node, web_dir, points, False)),
                                     CurveAlone(tool, points), work_dir, name + ", curve")
            print("ok   %s: %d red, %d green frame pixels matched; the curve in %d pixels"
                  % (name, red, green, curve))
        except Failure as failure:
            print("FAIL %s" % failure)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
