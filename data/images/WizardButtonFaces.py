"""The design wizard's button faces: a rounded face shaded from top to bottom in the
wizard's blue-green, a darker border, and an optional pictogram at the left end (the
buttons write their captions over the rest). The looks of a face:

 up        at rest
 hot       the mouse over it
 down      pressed
 disabled  not usable (pale, the pictogram greyed)
 current   the tab of the page shown
"""

from GlyphCanvas import GREY, INK, KEY, PALE, WHITE, Canvas, disabled, mix

LOOKS = {  # top and bottom of the shading, the border
    "up": ((250, 253, 252), (196, 228, 222), (96, 158, 150)),
    "hot": ((255, 252, 236), (252, 218, 150), (214, 140, 40)),
    "down": ((176, 214, 206), (226, 242, 238), (40, 96, 90)),
    "disabled": ((246, 246, 246), (226, 228, 228), (176, 180, 182)),
    "current": ((96, 176, 164), (48, 128, 118), (24, 78, 72)),
}

# The wizard's frame behind the buttons.
BACKGROUND = (238, 238, 238)


def face(width, height, look, pictogram=None, size=20):
    """A cell function drawing the face; pictogram(canvas) draws on a size x size canvas."""
    top, bottom, border = LOOKS[look]
    shift = 1 if look == "down" else 0

    def cell(c):
        for y in range(height):
            c.fill(0, y, width - 1, y, mix(top, bottom, y / max(height - 1, 1)))
        c.frame(0, 0, width - 1, height - 1, border)
        for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
            c.put(x, y, BACKGROUND)
        if pictogram is None:
            return
        picture = Canvas(size, size)
        pictogram(picture)
        if look == "disabled":
            picture = disabled(picture)
        left, upper = 6 + shift, (height - size) // 2 + shift
        for y, row in enumerate(picture.rows):
            for x, colour in enumerate(row):
                if colour != KEY:
                    c.put(left + x, upper + y, colour)
    return cell


def arrow(pointing_right, colour):
    def draw(c):
        if pointing_right:
            points = [(3, 7), (11, 7), (11, 2), (18, 10), (11, 18), (11, 13), (3, 13)]
        else:
            points = [(17, 7), (9, 7), (9, 2), (2, 10), (9, 18), (9, 13), (17, 13)]
        c.polygon(points, colour, INK)
    return draw


def check(colour):
    def draw(c):
        c.line(3, 10, 8, 15, INK, width=4)
        c.line(8, 15, 17, 4, INK, width=4)
        c.line(3, 10, 8, 15, colour, width=2)
        c.line(8, 15, 17, 4, colour, width=2)
    return draw


def disc(colour):
    def draw(c):
        c.disc(10, 10, 9, colour)
        c.arc(10, 10, 8.8, 1.0, INK)
        c.disc(10, 10, 2.6, WHITE)
        c.arc(10, 10, 2.6, 1.0, INK)
    return draw


__all__ = ["face", "arrow", "check", "disc", "GREY", "PALE", "WHITE", "INK"]
