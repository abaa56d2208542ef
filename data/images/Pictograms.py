"""Pictograms that several strips show, each drawn into a given box so that the
large command cells and the small style cells share one design."""

import math

from GlyphCanvas import BLUE, GREEN, INK, PAPER, SHADE, SKY, WHITE, YELLOW, Canvas, mix


def folded_page(canvas, left, top, right, bottom, fold):
    """A white page whose top-right corner is folded down by fold pixels."""
    corner = right - fold

    def inside(x, y):
        return left <= x <= right and top <= y <= bottom and x - corner <= y - top

    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if not inside(x, y):
                continue
            edge = x in (left, right) or y in (top, bottom) or x - corner == y - top
            folded = x >= corner and y <= top + fold
            canvas.put(x, y, INK if edge else SHADE if folded else WHITE)
    canvas.line(corner, top, corner, top + fold, INK)
    canvas.line(corner, top + fold, right, top + fold, INK)


def stacked_squares(canvas, left, top, size, offset, selected_in_front):
    """Two overlapping squares, the blue (selected) one in front of the white one
    or behind it: bring to front and send to back."""
    back = (left, top, left + size, top + size)
    front = (left + offset, top + offset, left + offset + size, top + offset + size)
    lower, upper = (back, front) if selected_in_front else (front, back)
    lower_fill, upper_fill = (WHITE, BLUE) if selected_in_front else (BLUE, WHITE)
    canvas.box(*lower, INK, lower_fill)
    canvas.box(*upper, INK, upper_fill)


def magnifier(canvas, cx, cy, radius, handle, sign=None):
    """A lens around (cx, cy) with its handle to the lower right; sign "+" or "-"
    inside for zoom in and zoom out."""
    canvas.disc(cx, cy, radius, WHITE)
    canvas.arc(cx, cy, radius, 1.6, INK)
    start = round(cx + radius * 0.7)
    stop = start + handle
    canvas.line(start, round(cy + radius * 0.7), stop, round(cy + radius * 0.7) + handle, INK, width=2)
    arm = max(1, round(radius / 2))
    x, y = int(cx), int(cy)
    if sign in ("+", "-"):
        canvas.fill(x - arm, y, x + arm - 1, y, BLUE)
        canvas.fill(x - arm, y - 1, x + arm - 1, y - 1, BLUE)
    if sign == "+":
        canvas.fill(x - 1, y - arm, x, y + arm - 1, BLUE)


def fit_zoom(canvas, left, top, right, bottom):
    """Automatic zoom: a lens between four corner brackets that frame the label."""
    arm = 3
    for x, dx in ((left, 1), (right, -1)):
        for y, dy in ((top, 1), (bottom, -1)):
            canvas.line(x, y, x + dx * arm, y, BLUE)
            canvas.line(x, y, x, y + dy * arm, BLUE)
    cx, cy = (left + right) / 2 - 0.5, (top + bottom) / 2 - 0.5
    magnifier(canvas, cx, cy, (bottom - top) / 4, 2)


def landscape(width, height):
    """A small picture (sky, sun, hills) of the given size, for the background
    position glyphs."""
    picture = Canvas(width, height, SKY)
    for y in range(height):
        for x in range(width):
            picture.rows[y][x] = mix(SKY, PAPER, y / max(height - 1, 1) * 0.6)
    picture.disc(width * 0.25, height * 0.3, min(width, height) * 0.16, YELLOW)
    picture.where(lambda x, y: y > height * (0.66 + 0.1 * math.sin(x / width * 2 * math.pi * 1.2)), GREEN)
    return picture


def framed_part(canvas, left, top, picture, window, faded=0.6):
    """The picture with only its part window (left, top, right, bottom inside the
    picture) shown in full colour and framed; the rest faded towards white."""
    wl, wt, wr, wb = window
    for y, row in enumerate(picture.rows):
        for x, colour in enumerate(row):
            shown = wl <= x <= wr and wt <= y <= wb
            canvas.put(left + x, top + y, colour if shown else mix(colour, WHITE, faded))
    canvas.frame(left + wl, top + wt, left + wr, top + wb, INK)
