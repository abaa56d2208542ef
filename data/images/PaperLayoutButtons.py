"""The pictures of the paper editor's layout choice: a sheet of labels, 4 cells of
96 x 72 from left to right: up, hot (the mouse over it), down and disabled. The
drawings BTNMATRIXPAPER (equal labels in a regular grid) and BTNFREEPAPER (labels of
different sizes placed freely) share it; the button shows cell 0."""

from GlyphCanvas import BLUE, GREY, INK, ORANGE, PAPER, SHADE, SKY, WHITE, YELLOW, Canvas, disabled, strip

WIDTH, HEIGHT = 96, 72
SHEET = (30, 4, 65, 67)  # a portrait sheet in the middle of the cell


def matrix_labels(c, left, top):
    for row in range(3):
        for column in range(2):
            x = left + 4 + column * 15
            y = top + 5 + row * 19
            c.box(x, y, x + 12, y + 15, BLUE, SKY)


def free_labels(c, left, top):
    c.disc(left + 12, top + 16, 9.5, SKY)
    c.arc(left + 12, top + 16, 9.3, 1.0, BLUE)
    c.disc(left + 12, top + 16, 2.5, WHITE)
    c.box(left + 24, top + 6, left + 32, top + 28, ORANGE, YELLOW)
    c.box(left + 4, top + 33, left + 31, top + 44, BLUE, SKY)
    c.box(left + 4, top + 48, left + 16, top + 59, ORANGE, YELLOW)
    c.box(left + 20, top + 48, left + 31, top + 59, BLUE, SKY)


def sheet(labels, back, shift):
    def cell(c):
        c.fill(0, 0, WIDTH - 1, HEIGHT - 1, back)
        left, top, right, bottom = (v + shift for v in SHEET)
        c.fill(left + 2, top + 2, right + 2, bottom + 2, GREY)
        c.box(left, top, right, bottom, INK, WHITE)
        labels(c, left, top)
    return cell


def cells(labels):
    up = sheet(labels, PAPER, 0)
    off = Canvas(WIDTH, HEIGHT)
    up(off)
    return [up, sheet(labels, SHADE, 0), sheet(labels, SHADE, 1), lambda c: c.paste(0, 0, disabled(off))]


def draw_strip(labels):
    return strip(WIDTH, HEIGHT, 4, cells(labels))
