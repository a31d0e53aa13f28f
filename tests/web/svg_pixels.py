"""The saved SVG as a renderer draws it, against the frame the editor draws: the curve, the
polygon and the squares each within one pixel of the frame's, and the other way round.
Shared by the browser tests (each engine renders the file) and svg_frame_test.py
(librsvg's rsvg-convert)."""

import os
import sys

# What the tests and the benchmarks share: the page in a browser (support/web/browser.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "support", "web"))

from PIL import Image, ImageChops, ImageFilter  # noqa: E402

from browser import FRAME_HEIGHT, FRAME_WIDTH, Failure  # noqa: E402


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


def Stray(part, whole):
    """The pixels of mask part farther than one pixel from every pixel of mask whole."""
    return ImageChops.subtract(part, whole.filter(ImageFilter.MaxFilter(3)))


def Compare(label, rendered, frame, pairs, work_dir):
    for what, part, whole in pairs:
        stray = Stray(part, whole)
        if stray.getbbox():
            count = sum(1 for v in stray.getdata() if v)
            name = label.replace(" ", "-")
            rendered.save(os.path.join(work_dir, name + "-rendered.png"))
            frame.save(os.path.join(work_dir, name + "-frame.png"))
            raise Failure("%s: %d %s, within %s; pictures in %s"
                          % (label, count, what, stray.getbbox(), work_dir))


def CheckCurvePixels(rendered, frame, work_dir, label="the SVG's curve"):
    """The rendered curve's pixels lie within one pixel of the white pixels of the frame of
    the curve alone, and every one of those lies within one pixel of something the
    rendering draws in white. A curve pixel is one that the one-pixel stroke covers by more
    than half, in all three channels (not the green or the red alone): the pixel that a
    drawing without smoothing would set. Returns how many the rendering has."""
    frame_white = Lowest(frame).point(lambda v: 255 if v == 255 else 0)
    drawn = Lowest(rendered)
    curve = drawn.point(lambda v: 255 if v >= 128 else 0)
    faint = drawn.point(lambda v: 255 if v >= 24 else 0)
    Compare(label, rendered, frame, [
        ("rendered curve pixels away from the frame's curve", curve, frame_white),
        ("frame curve pixels away from the rendered curve", frame_white, faint)], work_dir)
    return sum(1 for v in curve.getdata() if v)


def ColourMasks(picture, channel):
    """Where a picture shows one of red (channel 0) or green (1) and no other: exactly, as
    the frame draws it ('exact'), mostly, as a smoothed rendering covers a pixel by more
    than half ('strong'), and at all ('faint')."""
    bands = picture.split()
    own = bands[channel]
    others = ImageChops.lighter(*[band for index, band in enumerate(bands) if index != channel])
    excess = ImageChops.subtract(own, others)
    return {
        "exact": ImageChops.logical_and(own.point(lambda v: 255 if v == 255 else 0).convert("1"),
                                        others.point(lambda v: 255 if v == 0 else 0)
                                        .convert("1")).convert("L"),
        "strong": excess.point(lambda v: 255 if v >= 128 else 0),
        "faint": excess.point(lambda v: 255 if v >= 24 else 0),
    }


def CheckPolygonAndSquares(rendered, frame, points, work_dir,
                           label="the SVG's polygon and squares"):
    """Every red and every green pixel of the frame has its colour within one pixel in the
    rendering, and every pixel the rendering covers mostly with red or green lies within
    one pixel of the frame's pixels of that colour. The one exception is a point's own
    pixel, where two edges of the polygon meet and the frame may leave both out (its lines
    stop short of their far end): green may cover it. Returns the counts of the frame's
    red and green pixels."""
    vertices = Image.new("L", frame.size, 0)
    for point in points:
        vertices.putpixel(point, 255)
    counts = []
    for channel, colour in [(0, "red"), (1, "green")]:
        ours, theirs = ColourMasks(frame, channel), ColourMasks(rendered, channel)
        strong = theirs["strong"]
        if colour == "green":
            strong = ImageChops.subtract(strong, vertices)
        Compare(label, rendered, frame, [
            ("frame %s pixels with no %s within 1 px in the rendering" % (colour, colour),
             ours["exact"], theirs["faint"]),
            ("rendered %s pixels away from the frame's %s" % (colour, colour),
             strong, ours["exact"])], work_dir)
        counts.append(sum(1 for v in ours["exact"].getdata() if v))
    return counts
