"""The cursor of the rotate handles (32 x 32, hot spot in the middle): a black
circular arrow turning clockwise on a white ground; white is the cursor's
transparent colour."""

import math

SIZE = 32
CENTRE = 15.5
RADIUS = 9.0
THICKNESS = 1.6
# The ring runs clockwise on the page from FIRST to LAST degrees (0 points right).
FIRST, LAST = -60.0, 210.0
HEAD = 5.0


def on_ring(x, y):
    dx, dy = x - CENTRE, y - CENTRE
    if abs(math.hypot(dx, dy) - RADIUS) > THICKNESS:
        return False
    angle = math.degrees(math.atan2(dy, dx))
    if angle < FIRST:
        angle += 360.0
    return FIRST <= angle <= LAST


def in_head(x, y):
    """The arrowhead at the ring's clockwise end, pointing along the turn."""
    a = math.radians(LAST)
    tip_x, tip_y = CENTRE + RADIUS * math.cos(a), CENTRE + RADIUS * math.sin(a)
    # The direction of travel (clockwise on the page) and across it.
    along = (-math.sin(a), math.cos(a))
    across = (math.cos(a), math.sin(a))
    u = (x - tip_x) * along[0] + (y - tip_y) * along[1]
    v = (x - tip_x) * across[0] + (y - tip_y) * across[1]
    return -1.0 <= u <= HEAD and abs(v) <= (HEAD - u) * 0.9


def draw():
    black, white = (0, 0, 0), (255, 255, 255)
    rows = [[black if on_ring(x, y) or in_head(x, y) else white for x in range(SIZE)] for y in range(SIZE)]
    return SIZE, SIZE, rows
