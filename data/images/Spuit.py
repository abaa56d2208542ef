"""The eyedropper cursor of the transparent-colour page (32 x 32, monochrome): a
black dropper, outlined, lying from its tip at the bottom-left pixel (0, 31) up to a
filled bulb at the top right; white is the cursor's transparent colour."""

import math

SIZE = 32
# The tube's axis runs from the tip up and to the right.
TIP = (0.0, 31.0)
TUBE_END = (21.0, 10.0)
TUBE_HALF_WIDTH = 2.6
BULB = (25.0, 6.0)
BULB_RADIUS = 5.2
COLLAR_AT = 0.78  # where along the tube the collar sits
COLLAR_HALF_WIDTH = 4.2


def along_tube(x, y):
    """The position along the axis (0 tip, 1 tube end) and the distance across it."""
    dx, dy = TUBE_END[0] - TIP[0], TUBE_END[1] - TIP[1]
    length = math.hypot(dx, dy)
    u = ((x - TIP[0]) * dx + (y - TIP[1]) * dy) / (length * length)
    v = abs((x - TIP[0]) * dy - (y - TIP[1]) * dx) / length
    return u, v


def is_ink(x, y):
    u, v = along_tube(x, y)
    if -0.02 <= u <= 0.12 and v <= 0.8:
        return True  # the tip's point
    if 0.1 <= u <= 1.0 and TUBE_HALF_WIDTH - 1.0 <= v <= TUBE_HALF_WIDTH:
        return True  # the tube's two edges
    if abs(u - COLLAR_AT) <= 0.04 and v <= COLLAR_HALF_WIDTH:
        return True  # the collar
    return math.hypot(x - BULB[0], y - BULB[1]) <= BULB_RADIUS


def draw():
    black, white = (0, 0, 0), (255, 255, 255)
    rows = [[black if is_ink(x, y) else white for x in range(SIZE)] for y in range(SIZE)]
    rows[31][0] = black  # the hot spot
    return SIZE, SIZE, rows
