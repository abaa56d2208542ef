"""The thumbnails of the text distortion patterns: 64 cells of 94 x 37 in 4 columns and
16 rows (376 x 592), cell N showing pattern N of data/distortions/patterns.txt as its
warped grid; cells beyond the patterns stay blank."""

import os

from GlyphCanvas import BLUE, INK, WHITE, Canvas, strip

CELL_WIDTH, CELL_HEIGHT, COLUMNS, ROWS = 94, 37, 4, 16
MARGIN_X, MARGIN_Y = 6, 4
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "distortions", "patterns.txt")


def read_patterns():
    patterns, current = [], None
    with open(SOURCE, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "pattern":
                current = {}
                patterns.append(current)
            else:
                values = [float(w) for w in words[1:]]
                current[words[0]] = list(zip(values[0::2], values[1::2]))
    return patterns


def along(curve, t):
    """The point at parameter t (0 to 1) of a polyline of equally spaced control points."""
    at = t * (len(curve) - 1)
    i = min(int(at), len(curve) - 2)
    f = at - i
    (x0, y0), (x1, y1) = curve[i], curve[i + 1]
    return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f


def coons(pattern, u, v):
    """The point (u, v) of the patch bounded by the pattern's four curves."""
    top, bottom = along(pattern["top"], u), along(pattern["bottom"], u)
    left, right = along(pattern["left"], v), along(pattern["right"], v)
    c00, c10 = pattern["top"][0], pattern["top"][-1]
    c01, c11 = pattern["bottom"][0], pattern["bottom"][-1]
    return tuple((1 - v) * a + v * b + (1 - u) * c + u * d
                 - ((1 - u) * (1 - v) * e + u * (1 - v) * g + (1 - u) * v * h + u * v * k)
                 for a, b, c, d, e, g, h, k in zip(top, bottom, left, right, c00, c10, c01, c11))


def cell_of(pattern):
    def cell(c):
        c.fill(0, 0, CELL_WIDTH - 1, CELL_HEIGHT - 1, WHITE)

        def to_cell(p):
            return (MARGIN_X + p[0] * (CELL_WIDTH - 1 - 2 * MARGIN_X),
                    MARGIN_Y + p[1] * (CELL_HEIGHT - 1 - 2 * MARGIN_Y))

        def polyline(points, colour):
            for a, b in zip(points, points[1:]):
                c.line(*to_cell(a), *to_cell(b), colour)

        steps = [i / 24 for i in range(25)]
        for v in (0.25, 0.5, 0.75):
            polyline([coons(pattern, u, v) for u in steps], BLUE)
        for u in (0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875):
            polyline([coons(pattern, u, v) for v in steps], BLUE)
        for v in (0.0, 1.0):
            polyline([coons(pattern, u, v) for u in steps], INK)
        for u in (0.0, 1.0):
            polyline([coons(pattern, u, v) for v in steps], INK)
    return cell


def draw():
    patterns = read_patterns()[:COLUMNS * ROWS]
    cells = [cell_of(p) for p in patterns] + [None] * (COLUMNS * ROWS - len(patterns))
    return strip(CELL_WIDTH, CELL_HEIGHT, COLUMNS, cells, ROWS)
