"""The check buttons of the layout editor's move strip (2 cells of 32 x 16 in one
row, 64 x 16): each cell holds two glyphs of 16 x 16, and a button takes all four
as its up, disabled, pressed and down looks.

 0 unchecked: the empty box and its disabled look
 1 checked: the ticked box, pressed and down
"""

from GlyphCanvas import BLUE, GREY, INK, WHITE, Canvas, strip

GLYPH, COLUMNS = 16, 2


def box(c, left, edge, tick):
    c.box(left + 2, 2, left + 13, 13, edge, WHITE)
    if tick:
        c.line(left + 4, 8, left + 6, 11, BLUE, width=2)
        c.line(left + 6, 11, left + 11, 4, BLUE, width=2)


def unchecked(c):
    box(c, 0, INK, False)
    box(c, GLYPH, GREY, False)


def checked(c):
    box(c, 0, INK, True)
    box(c, GLYPH, INK, True)


CELLS = [unchecked, checked]


def draw():
    return strip(2 * GLYPH, GLYPH, COLUMNS, CELLS)
