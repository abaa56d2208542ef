"""Pixel drawing for the glyph strips and panel pictures: the shared palette, a
canvas of (red, green, blue) pixels with flat shapes, and strips of equal cells.

Glyphs lie on KEY, the colour their readers take as transparent (an image list
the top-left pixel of its bitmap, a speed button the bottom-left pixel of its
glyph); no pictogram draws in KEY."""

import math

KEY = (192, 192, 192)

INK = (36, 42, 60)
WHITE = (255, 255, 255)
PAPER = (244, 246, 250)
SHADE = (206, 214, 228)
GREY = (118, 124, 138)
BLUE = (40, 106, 206)
SKY = (150, 192, 240)
RED = (214, 58, 48)
GREEN = (56, 156, 76)
YELLOW = (250, 206, 64)
ORANGE = (232, 136, 36)
PINK = (236, 116, 168)
PALE = (226, 228, 234)

# The side panels of the editor's views.
PANEL = (224, 233, 246)
PANEL_LIGHT = (244, 248, 253)
PANEL_DARK = (168, 184, 210)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


class Canvas:
    """Pixels addressed (x, y) from the top left; drawing outside is clipped."""

    def __init__(self, width, height, background=KEY):
        self.width, self.height = width, height
        self.rows = [[background] * width for _ in range(height)]

    def draw(self):
        return self.width, self.height, self.rows

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = colour

    def where(self, test, colour):
        """Every pixel whose centre (x + 0.5, y + 0.5) passes test."""
        for y in range(self.height):
            for x in range(self.width):
                if test(x + 0.5, y + 0.5):
                    self.rows[y][x] = colour

    def fill(self, left, top, right, bottom, colour):
        """The rectangle with both corners included."""
        for y in range(max(top, 0), min(bottom, self.height - 1) + 1):
            for x in range(max(left, 0), min(right, self.width - 1) + 1):
                self.rows[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top, colour)
        self.fill(left, bottom, right, bottom, colour)
        self.fill(left, top, left, bottom, colour)
        self.fill(right, top, right, bottom, colour)

    def box(self, left, top, right, bottom, edge, inside):
        self.fill(left, top, right, bottom, inside)
        self.frame(left, top, right, bottom, edge)

    def line(self, x0, y0, x1, y1, colour, width=1):
        """A straight line between pixel centres, width pixels across."""
        steps = max(round(max(abs(x1 - x0), abs(y1 - y0))), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.put(round(x) + dx - width // 2, round(y) + dy - width // 2, colour)

    def disc(self, cx, cy, radius, colour):
        self.where(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius, colour)

    def arc(self, cx, cy, radius, width, colour, first=0.0, last=360.0):
        """A ring of the given width, from first to last degrees clockwise on the
        page (0 points right)."""
        def on_arc(x, y):
            if abs(math.hypot(x - cx, y - cy) - radius) > width / 2:
                return False
            angle = math.degrees(math.atan2(y - cy, x - cx)) % 360.0
            return first <= angle <= last or first <= angle + 360.0 <= last
        self.where(on_arc, colour)

    def polygon(self, points, inside, edge=None):
        """The polygon's pixels (even-odd rule), its outline drawn over them."""
        def contains(x, y):
            result = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                    result = not result
            return result
        self.where(contains, inside)
        if edge is not None:
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                self.line(ax, ay, bx, by, edge)

    def art(self, left, top, lines, colours):
        """A small picture given as text: each character a colour of colours, the
        others (".") left as they are."""
        for y, line in enumerate(lines):
            for x, character in enumerate(line):
                if character in colours:
                    self.put(left + x, top + y, colours[character])

    def paste(self, left, top, other):
        for y, row in enumerate(other.rows):
            for x, colour in enumerate(row):
                self.put(left + x, top + y, colour)


def strip(cell_width, cell_height, columns, cells, rows=1):
    """One bitmap of columns x rows cells, numbered row by row; cells[n] draws image n
    on a canvas of one cell (None leaves the cell blank)."""
    whole = Canvas(cell_width * columns, cell_height * rows)
    for number, draw_cell in enumerate(cells):
        cell = Canvas(cell_width, cell_height)
        if draw_cell is not None:
            draw_cell(cell)
        whole.paste(number % columns * cell_width, number // columns * cell_height, cell)
    return whole.draw()


def disabled(glyph):
    """The look of a glyph that cannot be used: its dark lines grey with a white
    highlight one pixel down and right, its light areas pale, on KEY."""
    result = Canvas(glyph.width, glyph.height)
    shape = [(x, y) for y in range(glyph.height) for x in range(glyph.width) if glyph.rows[y][x] != KEY]
    dark = [(x, y) for x, y in shape if sum(w * v for w, v in zip((0.3, 0.59, 0.11), glyph.rows[y][x])) < 150]
    for x, y in shape:
        result.put(x, y, PALE)
    for x, y in dark:
        result.put(x + 1, y + 1, WHITE)
    for x, y in dark:
        result.put(x, y, GREY)
    return result
