"""The glyphs of the shadow direction buttons: 8 rows of 4 states of 21 x 17 (84 x 136).
Row N is the glyph of the button tagged N, an arrow towards its shadow:

 0 right-bottom   1 bottom   2 left-bottom   3 left
 4 left-top       5 top      6 right-top     7 right

The states, left to right: up, disabled, clicked, down."""

import math

from GlyphCanvas import BLUE, GREY, INK, Canvas, strip

WIDTH, HEIGHT, STATES = 21, 17, 4
# The direction of each row, x and y.
DIRECTIONS = [(1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1), (1, 0)]
STATE_COLOURS = [INK, GREY, BLUE, BLUE]


def arrow(dx, dy, colour, shift):
    def cell(c):
        cx, cy = WIDTH // 2 + shift, HEIGHT // 2 + shift
        angle = math.atan2(dy, dx)
        tip = (round(cx + 5 * math.cos(angle)), round(cy + 5 * math.sin(angle)))
        tail = (round(cx - 5 * math.cos(angle)), round(cy - 5 * math.sin(angle)))
        c.line(*tail, *tip, colour, width=2)
        # the head: two strokes back from the tip, 45 degrees either side of the shaft
        for side in (math.pi * 3 / 4, -math.pi * 3 / 4):
            c.line(*tip, round(tip[0] + 4 * math.cos(angle + side)), round(tip[1] + 4 * math.sin(angle + side)),
                   colour, width=2)
    return cell


def draw():
    cells = []
    for dx, dy in DIRECTIONS:
        for state, colour in enumerate(STATE_COLOURS):
            cells.append(arrow(dx, dy, colour, 1 if state == 2 else 0))
    return strip(WIDTH, HEIGHT, STATES, cells, len(DIRECTIONS))
