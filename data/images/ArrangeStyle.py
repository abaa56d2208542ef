"""The layout styles of the arranged-image selection (2 columns x 3 rows of 48 x 48 cells,
96 x 144), each showing small pictures laid out as the style lays them:

 0 around a circle: pictures on a ring    1 continuous: pictures along a closed ring
 2 doughnut: a ring of wedges             3 circle: a disc cut into wedges
 4 rows: pictures side by side in rows    5 random: pictures scattered and turned
"""

import math

from GlyphCanvas import BLUE, GREEN, INK, ORANGE, PAPER, PINK, SKY, YELLOW, Canvas

CELL, COLUMNS, ROWS = 48, 2, 3
GROUND = (236, 238, 242)
COLOURS = [SKY, YELLOW, GREEN, PINK, ORANGE, BLUE]


def tile(c, cx, cy, half, colour):
    c.box(round(cx - half), round(cy - half), round(cx + half), round(cy + half), INK, colour)


def circum(c):
    for i in range(8):
        angle = math.radians(i * 45)
        tile(c, 24 + 16 * math.cos(angle), 24 + 16 * math.sin(angle), 4, COLOURS[i % 6])


def continuous(c):
    for i in range(12):
        angle = math.radians(i * 30)
        tile(c, 24 + 15 * math.cos(angle), 24 + 15 * math.sin(angle), 3.5, COLOURS[i % 6])


def wedges(c, inner):
    def part(x, y):
        distance = math.hypot(x - 24, y - 24)
        return inner <= distance <= 20
    for i in range(6):
        first, last = i * 60, i * 60 + 60
        def inside(x, y, first=first, last=last):
            angle = math.degrees(math.atan2(y - 24, x - 24)) % 360.0
            return part(x, y) and first <= angle < last
        c.where(inside, COLOURS[i])
        angle = math.radians(first)
        c.line(24 + inner * math.cos(angle), 24 + inner * math.sin(angle),
               24 + 20 * math.cos(angle), 24 + 20 * math.sin(angle), INK)
    c.arc(24, 24, 20, 1.2, INK)
    if inner:
        c.arc(24, 24, inner, 1.2, INK)


def doughnut(c):
    wedges(c, 9)


def circle(c):
    wedges(c, 0)


def rows(c):
    for row in range(3):
        for column in range(3):
            c.box(7 + column * 12, 8 + row * 11, 16 + column * 12, 16 + row * 11, INK, COLOURS[(row * 3 + column) % 6])


def scattered(c):
    for i, (cx, cy, turn) in enumerate([(14, 13, 15), (33, 12, -20), (23, 25, 30), (12, 35, -10), (35, 34, 25)]):
        angle = math.radians(turn)
        corners = []
        for dx, dy in ((-5, -4), (5, -4), (5, 4), (-5, 4)):
            corners.append((cx + dx * math.cos(angle) - dy * math.sin(angle), cy + dx * math.sin(angle) + dy * math.cos(angle)))
        c.polygon(corners, COLOURS[i % 6], INK)


CELLS = [circum, continuous, doughnut, circle, rows, scattered]


def draw():
    whole = Canvas(CELL * COLUMNS, CELL * ROWS, GROUND)
    for number, draw_cell in enumerate(CELLS):
        cell = Canvas(CELL, CELL, GROUND)
        cell.box(1, 1, CELL - 2, CELL - 2, PAPER, GROUND)
        draw_cell(cell)
        whole.paste(number % COLUMNS * CELL, number // COLUMNS * CELL, cell)
    return whole.draw()
