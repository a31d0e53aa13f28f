"""The web app's manifest and its icons, drawn here with Python's standard library alone.

    web_app_files.py SITE_DIR

Writes manifest.webmanifest, icon.svg, icon_192.png and icon_512.png into SITE_DIR. The
icon is what the editor shows: a closed curve of nine points in white, its control polygon
in green and the points as red squares, on black inside the page's own grey.
"""

import json
import math
import os
import struct
import sys
import zlib

PAGE_GREY = (0x20, 0x20, 0x20)  # the page's background, #202020
BLACK, WHITE, GREEN, RED = (0, 0, 0), (255, 255, 255), (0, 255, 0), (255, 0, 0)
# Nine control points in the unit square, drawn as a closed uniform cubic B-spline.
POINTS = [(0.22, 0.20), (0.50, 0.34), (0.80, 0.18), (0.70, 0.50), (0.84, 0.82),
          (0.52, 0.66), (0.18, 0.84), (0.34, 0.52), (0.12, 0.44)]
FRAME_MARGIN = 0.06  # the black frame's inset, a fraction of the icon
PNG_SIZES = (192, 512)

MANIFEST = {
    "name": "Curve editor",
    "short_name": "Curves",
    "description": "An editor for one closed uniform cubic B-spline curve with nine "
                   "control points.",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "background_color": "#202020",
    "theme_color": "#202020",
    "icons": [{"src": "icon.svg", "sizes": "any", "type": "image/svg+xml"}] +
             [{"src": "icon_%d.png" % size, "sizes": "%dx%d" % (size, size),
               "type": "image/png"} for size in PNG_SIZES],
}


def Segments():
    """Each segment of the curve as its four Bezier control points, unit coordinates."""
    count = len(POINTS)
    for k in range(count):
        p0, p1, p2, p3 = (POINTS[(k + i) % count] for i in range(4))
        yield [tuple((a + 4 * b + c) / 6 for a, b, c in zip(p0, p1, p2)),
               tuple((4 * b + 2 * c) / 6 for b, c in zip(p1, p2)),
               tuple((2 * b + 4 * c) / 6 for b, c in zip(p1, p2)),
               tuple((b + 4 * c + d) / 6 for b, c, d in zip(p1, p2, p3))]


def CurvePolyline(steps=48):
    line = []
    for b0, b1, b2, b3 in Segments():
        for step in range(steps):
            t = step / steps
            u = 1 - t
            weights = (u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t)
            line.append(tuple(sum(w * p[axis] for w, p in zip(weights, (b0, b1, b2, b3)))
                              for axis in (0, 1)))
    return line + line[:1]


def Widths(size):
    """Line half-widths and the square's half-side, in pixels of an icon of size."""
    return {"curve": size / 48, "polygon": size / 160, "square": size / 40}


def Picture(size):
    """The icon as rows of RGB pixels, lines smoothed by their distance from each pixel."""
    pixels = [[PAGE_GREY] * size for _ in range(size)]
    inset = round(size * FRAME_MARGIN)
    for y in range(inset, size - inset):
        pixels[y][inset:size - inset] = [BLACK] * (size - 2 * inset)
    widths = Widths(size)
    polygon = [(x * size, y * size) for x, y in POINTS + POINTS[:1]]
    curve = [(x * size, y * size) for x, y in CurvePolyline()]
    StrokeLine(pixels, polygon, widths["polygon"], GREEN)
    StrokeLine(pixels, curve, widths["curve"], WHITE)
    half = widths["square"]
    for x, y in polygon[:-1]:
        for row in range(max(0, round(y - half)), min(size, round(y + half))):
            pixels[row][max(0, round(x - half)):min(size, round(x + half))] = \
                [RED] * (min(size, round(x + half)) - max(0, round(x - half)))
    return pixels


def StrokeLine(pixels, line, half_width, colour):
    size = len(pixels)
    nearest = {}
    for (ax, ay), (bx, by) in zip(line, line[1:]):
        reach = half_width + 1
        for y in range(max(0, int(min(ay, by) - reach)), min(size, int(max(ay, by) + reach) + 1)):
            for x in range(max(0, int(min(ax, bx) - reach)),
                           min(size, int(max(ax, bx) + reach) + 1)):
                distance = DistanceToSegment(x + 0.5, y + 0.5, ax, ay, bx, by)
                if distance < nearest.get((x, y), reach):
                    nearest[(x, y)] = distance
    for (x, y), distance in nearest.items():
        cover = min(1.0, max(0.0, half_width + 0.5 - distance))
        pixels[y][x] = tuple(round(c * cover + p * (1 - cover))
                             for c, p in zip(colour, pixels[y][x]))


def DistanceToSegment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else min(1.0, max(0.0, ((px - ax) * dx + (py - ay) * dy) / length))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def Png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(value for pixel in row for value in pixel) for row in pixels)

    def Chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", header) +
            Chunk(b"IDAT", zlib.compress(raw, 9)) + Chunk(b"IEND", b""))


def Svg(size=512):
    def At(point):
        return "%g,%g" % (round(point[0] * size, 2), round(point[1] * size, 2))
    segments = list(Segments())
    path = "M" + At(segments[0][0]) + "".join(
        "C" + " ".join(At(p) for p in segment[1:]) for segment in segments) + "Z"
    polygon = " ".join(At(p) for p in POINTS)
    widths = Widths(size)
    half = widths["square"]
    inset = round(size * FRAME_MARGIN)
    squares = "".join(
        '<rect x="%g" y="%g" width="%g" height="%g" fill="#ff0000"/>'
        % (round(x * size - half, 2), round(y * size - half, 2), 2 * half, 2 * half)
        for x, y in POINTS)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {s} {s}">'
            '<rect width="{s}" height="{s}" fill="#202020"/>'
            '<rect x="{i}" y="{i}" width="{f}" height="{f}" fill="#000000"/>'
            '<polygon points="{polygon}" fill="none" stroke="#00ff00" stroke-width="{pw}"/>'
            '<path d="{path}" fill="none" stroke="#ffffff" stroke-width="{cw}"/>'
            '{squares}</svg>\n').format(
        s=size, i=inset, f=size - 2 * inset, polygon=polygon, path=path, squares=squares,
        pw=2 * widths["polygon"], cw=2 * widths["curve"])


def main():
    site_dir = sys.argv[1]
    os.makedirs(site_dir, exist_ok=True)
    with open(os.path.join(site_dir, "manifest.webmanifest"), "w", encoding="utf-8") as file:
        json.dump(MANIFEST, file, indent=1)
        file.write("\n")
    with open(os.path.join(site_dir, "icon.svg"), "w", encoding="utf-8") as file:
        file.write(Svg())
    for size in PNG_SIZES:
        with open(os.path.join(site_dir, "icon_%d.png" % size), "wb") as file:
            file.write(Png(Picture(size)))


if __name__ == "__main__":
    main()
